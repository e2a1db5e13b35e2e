/*
 * Changes the language while composed texts are on screen and checks that they are built again in
 * the new one. Each test brings up one such text by playing or opening something, switches to the
 * pseudo-language, runs a frame and reads the labels from the state dump. The language is set for
 * the whole program and not per scene, so the fixture puts English back when a test ends.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/shell/state_dump.h"
#include "engine/text/translation.h"
#include "play/level_complete_moment.h"
#include "play/level_end_fixture.h"
#include "services/ads/canvas_house_ad_view.h"
#include "ui/help_text.h"

namespace {

// Texts put together from a translated pattern and what fills it in, shown while the
// language changes: the dump's labels speak the new language on the next frame.
class LiveLanguageTest : public LevelEndTest {
  protected:
    // Runs even when a failed assertion leaves a test early, so the pseudo-language cannot leak
    // into the tests that follow.
    ~LiveLanguageTest() override { engine::SetLanguage("en"); }

    bool Dumped(const std::string& text) {
        // The snapshot is kept in a local variable because the loop walks through a part of it.
        const auto state = zunder::StateDump::Snapshot(context_);
        for (const auto& label : state["labels"])
            if (label["text"] == text) return true;
        return false;
    }
    // The dump's text of the label of that name; empty when none shows.
    std::string Named(const std::string& name) {
        const auto state = zunder::StateDump::Snapshot(context_);
        for (const auto& label : state["labels"])
            if (label["name"] == name) return label["text"];
        return {};
    }
    // Switches to the pseudo-language, whose every text differs from English's.
    void ExpectFollows(const std::string& pattern, const std::vector<std::string>& args) {
        // The pattern is itself the English text, so it is filled in as it stands. The pseudo
        // version has to be translated first and filled in afterwards.
        const std::string english = engine::Format(pattern, args);
        ASSERT_TRUE(Dumped(english)) << zunder::StateDump::Snapshot(context_)["labels"].dump();
        ASSERT_TRUE(engine::SetLanguage(engine::kPseudoLanguage));
        Frames(1, kStep);
        const std::string pseudo = engine::Format(engine::Tr(pattern), args);
        // Without a difference between the two texts, the checks below would pass even if the
        // label had never changed.
        ASSERT_NE(pseudo, english);
        EXPECT_TRUE(Dumped(pseudo)) << zunder::StateDump::Snapshot(context_)["labels"].dump();
        EXPECT_FALSE(Dumped(english));
        // Switching back tests the other direction too, and leaves English for a further call in
        // the same test.
        engine::SetLanguage("en");
        Frames(1, kStep);
        EXPECT_TRUE(Dumped(english));
    }
};

TEST_F(LiveLanguageTest, TheRisingGainOfAWatchedContinue) {
    RunOutOfTime(20);
    WatchVideo(true);
    ExpectFollows("+{0} s", {"100"});
}

TEST_F(LiveLanguageTest, TheLevelCompleteTitleAndTimeLeft) {
    // The level index counts from zero and the title from one, so index 0 is expected as "Level 1
    // complete".
    WinLevel(0, 3);
    zunder::LevelCompleteMoment& moment = controller().completeMoment();
    ASSERT_TRUE(PlayUntil([&] { return moment.Shown(); }, 3));
    ExpectFollows("Level {0} complete", {"1"});
    const std::string timeLeft =
        scene().nodes().levelComplete->Find("card/lbTimeLeft")->label()->text();
    // The time left depends on how the level was played, so it is read from the label. "Time left
    // " is 10 characters long, and what follows it is the value to fill in.
    ASSERT_EQ(timeLeft.rfind("Time left ", 0), 0u) << timeLeft;
    ExpectFollows("Time left {0}", {timeLeft.substr(10)});
}

TEST_F(LiveLanguageTest, TheTipOfAFinishedHouseVideo) {
    DealLevel(60);
    services::CanvasHouseAdView view(context_, context_.resources(), services::HouseAdLook{},
                                     1.25f);
    view.Open(5, [] {});
    view.ShowFinished();
    Frames(1, kStep);
    const std::string close = "Close to collect your reward.";
    const std::string english = Named("Tagline");
    // The tip is a caption, a space and the closing sentence. The caption is not fixed here, so
    // only the ending is compared.
    ASSERT_TRUE(english.ends_with(" " + close)) << english;
    ASSERT_TRUE(engine::SetLanguage(engine::kPseudoLanguage));
    Frames(1, kStep);
    const std::string pseudo = Named("Tagline");
    const std::string pseudoClose = " " + engine::Tr(close);
    ASSERT_NE(pseudoClose, " " + close);
    EXPECT_TRUE(pseudo.ends_with(pseudoClose)) << pseudo;
    // Cuts the ending off both texts to compare the captions alone. pseudoClose already includes
    // its leading space, while the English side takes off one more character for it.
    EXPECT_NE(pseudo.substr(0, pseudo.size() - pseudoClose.size()),
              english.substr(0, english.size() - close.size() - 1))
        << "the tip's caption is translated too";
    view.Close();
}

TEST_F(LiveLanguageTest, TheHelpPageIsBrokenIntoLinesAgain) {
    shell().help().ShowHelp();
    Play(1);
    // The page is drawn as separate labels, one for each line. Joining them in the order of the
    // dump gives a text that can be searched.
    const auto lines = [this] {
        std::string text;
        const auto state = zunder::StateDump::Snapshot(context_);
        for (const auto& label : state["labels"])
            if (label["name"] == "Line") text += label["text"].get<std::string>() + " ";
        return text;
    };
    const std::string english = lines();
    const std::string firstWord(ui::HelpPages()[0].body.substr(0, 4));
    ASSERT_NE(english.find(firstWord), std::string::npos) << english;
    ASSERT_TRUE(engine::SetLanguage(engine::kPseudoLanguage));
    Frames(1, kStep);
    const std::string pseudo = lines();
    EXPECT_NE(pseudo, english);
    EXPECT_EQ(pseudo.find(firstWord), std::string::npos) << pseudo;
    const std::string body = engine::Tr(ui::HelpPages()[0].body);
    // Line breaks may fall in different places than in the body, so only the first 8 bytes are
    // compared.
    EXPECT_EQ(pseudo.substr(0, 8), body.substr(0, 8));
}

}  // namespace
