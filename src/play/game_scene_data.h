#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "customise/sound_manager.h"
#include "engine/core/math.h"
#include "play/board_layout.h"
#include "play/time_warning.h"

namespace zunder {

// How the connecting line looks and moves.
struct LineStyle {
    float initWidth = 0;
    float targetWidth = 0.12f;
    float animateDuration = 0.25f;
    float visibleDuration = 0.2f;
    engine::Color startColor{1.0f, 0.55f, 0.1f, 1};
    engine::Color endColor{1.0f, 0.55f, 0.1f, 1};
};

// A canvas element's place: its centre from its parent's centre, and its size, in canvas
// units.
struct ElementPlace {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;

    engine::Vec2 at() const { return {x, y}; }
    engine::Vec2 size() const { return {w, h}; }
};

// Where the in-level bar's elements stand and how large their text is. The shipped
// values live in assets/scene/game.json ("gameBar"); these are the fallback when that
// file cannot be read.
struct GameBarLayout {
    // The board's area between the bars, which the camera fit measures from.
    ElementPlace gameBoardUI{0, 90, 720, 886};
    ElementPlace topBar{0, 592, 720, 96};
    ElementPlace btnPause{-304, 0, 84, 84};
    ElementPlace pauseIcon{0, 3, 48, 48};
    ElementPlace levelPill{-156, 0, 196, 64};
    ElementPlace lbLevelCaption{-34, 0, 112, 60};
    ElementPlace lbLevel{56, 0, 72, 60};
    ElementPlace timePanel{42, 0, 184, 64};
    ElementPlace icTimer{-64, 2, 50, 50};
    ElementPlace lbTime{22, 0, 130, 60};
    ElementPlace panelStar{252, 0, 200, 64};
    ElementPlace starPill{22, 0, 152, 56};
    ElementPlace starUI{-70, 0, 60, 60};
    ElementPlace lbStar{22, 0, 140, 60};
    ElementPlace bottomBar{0, -550, 720, 180};
    // The developer level field on the home panel, and its text.
    ElementPlace tfTestLevel{0, -150, 260, 80};
    ElementPlace tfTestLevelText{0, 0, 240, 70};
    float levelCaptionFontSize = 30;
    float levelFontSize = 34;
    float timeFontSize = 36;
    float starFontSize = 36;
    float testLevelFontSize = 40;
};

// The game scene's settings, kept as data next to the scene rather than in code.
struct GameSceneData {
    BoardLayout layout;
    LineStyle line;
    GameBarLayout gameBar;
    TimeWarningStyle timeWarning;
    // Where the music list is fetched from; empty fetches nothing.
    std::string MusicListUrl;
    // Shows the developer field that deals any level by its number.
    bool TestLevel = false;
    // Developer builds: every pause moves on to the next level, to reach late levels fast.
    bool CompleteLevelAtPause = false;
    // Resource names of the clips, without extension.
    SoundClips sounds;

    // The data in text; keys that are missing keep their defaults. Nothing when the text
    // is not such an object; error then says why.
    static std::optional<GameSceneData> Parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace zunder
