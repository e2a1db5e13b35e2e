// Arbitrary bytes as each file of scene data the game reads at start: the game scene's, the
// shell's, the tutorial's, the daily calendar's and the lucky spin's.

#include <cstdint>

#include "fuzz_data_directory.h"
#include "play/game_scene_data.h"
#include "rewards/rewards_scene_data.h"
#include "tutorial/tutorial_scene_data.h"
#include "ui/shell_scene_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [choice, text] = fuzzing::Split(data, size);
    fuzzing::DataDirectory();
    engine::Log::Clear();
    switch (choice % 5) {
        case 0:
            (void)zunder::GameSceneData::Parse(text);
            break;
        case 1:
            (void)ui::ShellSceneData::Parse(text);
            break;
        case 2:
            (void)zunder::TutorialSceneData::Parse(text);
            break;
        case 3:
            (void)rewards::RewardsSceneData::ParseDays(text);
            break;
        case 4:
            (void)rewards::RewardsSceneData::ParseSegments(text);
            break;
    }
    return 0;
}
