#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace ui {

// The shell's values that live with the scene rather than in code: store pages, the
// support mail address, panel timings and colours (assets/scene/shell.json).
struct ShellSceneData {
    std::string AndroidLinkToGame;
    std::string AmazonLinkToGame;
    // On the desktop, Rate opens the game's page in the software centre
    // (appstream://ID); where no program takes such addresses, the project's page is
    // shown to open by hand. Without an id the store pages above are opened.
    std::string appStreamId;
    std::string projectPage;
    std::string supportAddress;
    double helpDisplayDuration = 0.45;
    double imageSetDisplayDuration = 0.45;
    int ratingShowingInterval = 5;
    double ratingGrowSeconds = 0.4;
    float toastOpacity = 0.8f;
    // The toast layout's (its type, height and the air beside its text), read by Load.
    float toastFontSize = 34;
    float toastHeight = 96;
    float toastPadding = 56;
    // A toast's centre over the canvas's foot: gap above the top of the element toastAbove
    // names in the game's layouts, as they place it in portrait.
    float toastY = 250;
    // In a wide window, where the booster bar stands beside the board and leaves the
    // canvas's foot free.
    float toastWideY = 70;
    std::string toastAbove = "@panelGame/bottomBar";
    float toastGap = 22;
    // Where the star chest's booster tokens fly: an element of another layout, wherever
    // the arrangement puts it.
    std::string chestTokensFlyTo = "@panelGame/bottomBar";
    // Where the reward panel's tokens fly, as the chest's do.
    std::string rewardTokensFlyTo = "@panelGame/bottomBar";
    engine::Color dim{0.04f, 0.05f, 0.1f, 0.62f};
    engine::Color title{0.42f, 0.22f, 0.08f, 1};
    engine::Color text{0.3f, 0.2f, 0.14f, 1};
    engine::Color caption{1, 1, 1, 1};
    engine::Color homeTitle{1, 0.97f, 0.88f, 1};

    // Values from JSON text; a missing or malformed value keeps its default.
    static ShellSceneData Parse(std::string_view text);
    // The shipped scene data.
    static ShellSceneData Load();
};

}  // namespace ui
