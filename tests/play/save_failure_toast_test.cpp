// Saving that fails is told to the player once, over the board, with the folder.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/save_failures.h"
#include "play/level_end_fixture.h"
#include "play/saved_game.h"

namespace {

class SaveFailureToastTest : public LevelEndTest {
  protected:
    // Counts the toasts that contain the text anywhere. Children without an lbToast label are
    // passed over.
    int ToastsSaying(const std::string& text) {
        engine::Node& toasts = *scene().nodes().panelToastParent;
        int n = 0;
        for (size_t i = 0; i < toasts.ChildCount(); ++i) {
            const engine::Node* label = toasts.Child(i)->Find("lbToast");
            if (label && label->label()->text().find(text) != std::string::npos) ++n;
        }
        return n;
    }
};

TEST_F(SaveFailureToastTest, ThePlayerIsToldOnceWithTheFolder) {
    DealLevel(90);
    Play(1);
    // A folder that can never be made: every save in it fails.
    const std::string blocker = dir_ / "blocker";
    // The temporary stream closes at the end of the statement, so the file exists before a path
    // beneath it is used. No folder can be made under a plain file.
    std::ofstream(blocker) << "a file, not a folder";
    const std::string folder = blocker + "/zunder";
    engine::DataDirectory::SetPath(folder);
    engine::Log::Clear();

    TapElement(scene().nodes().btnPause);
    Play(0.1);
    EXPECT_EQ(ToastsSaying(folder), 1) << ToastText();
    EXPECT_EQ(ToastsSaying("CANNOT BE SAVED"), 1);
    // Resuming and pausing again makes a second save fail, which must add no second message.
    TapElement(shell().home().btnPlayPause);
    Play(0.5);
    TapElement(scene().nodes().btnPause);
    Play(0.1);
    EXPECT_EQ(ToastsSaying("CANNOT BE SAVED"), 1) << "told once";
    // The log was cleared before the first failure, so this count covers both pauses. Searching
    // from position 0 accepts the text only as a prefix.
    int console = 0;
    for (const auto& line : engine::Log::Lines())
        if (line.rfind("zunder: cannot save", 0) == 0) ++console;
    EXPECT_EQ(console, 1);
}

}  // namespace
