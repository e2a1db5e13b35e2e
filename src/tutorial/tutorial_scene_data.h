#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "play/game_scene_data.h"

namespace zunder {

// The tutorial scene's own texts and measures; the board, lines and sounds are the game
// scene's, its canvas is laid out in assets/scene/layout/tutorial.json. The shipped values
// live in assets/scene/tutorial.json.
struct TutorialSceneData {
    // What each step asks of the player, in step order.
    std::vector<std::string> descriptions;
    std::string skipCaption = "Skip";
    // The top bar's caption; {0} is the step number and {1} the number of steps.
    std::string stepCaption = "Step {0} of {1}";
    // The gap between two step markers.
    float stepMarkerGap = 8;
    // The arrow over a lit tile: its height and how far above the tile's centre it hovers,
    // in world units.
    float arrowSize = 0.6f;
    float arrowLift = 0.9f;

    static std::optional<TutorialSceneData> Parse(std::string_view text,
                                                  std::string* error = nullptr);
    // The shipped data; the built-in layout without texts when it cannot be read.
    static TutorialSceneData Load();
};

}  // namespace zunder
