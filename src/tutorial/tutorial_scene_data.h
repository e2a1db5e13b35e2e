#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "play/game_scene_data.h"

namespace zunder {

// The tutorial scene's own texts and layout; the board, lines and sounds are the game
// scene's. The shipped values live in assets/scene/tutorial.json.
struct TutorialSceneData {
    // What each step asks of the player, in step order.
    std::vector<std::string> descriptions;
    std::string skipCaption = "Skip";
    // The top bar's caption; {0} is the step number and {1} the number of steps.
    std::string stepCaption = "Step {0} of {1}";
    ElementPlace topBar{0, 592, 720, 96};
    ElementPlace stepPill{0, 0, 360, 64};
    ElementPlace descriptionCard{0, 420, 680, 210};
    ElementPlace descriptionText{0, 0, 620, 190};
    // The row of step markers: its centre and one marker's size, and the gap between them.
    ElementPlace stepRow{0, -430, 48, 48};
    float stepMarkerGap = 8;
    ElementPlace btnSkip{0, -548, 240, 88};
    float stepFontSize = 34;
    float descriptionFontSize = 34;
    float markerFontSize = 26;
    float skipFontSize = 40;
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
