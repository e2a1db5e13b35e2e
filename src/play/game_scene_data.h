#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "customise/sound_manager.h"
#include "engine/core/math.h"
#include "play/board_layout.h"
#include "play/time_warning.h"
#include "ui/layout_element.h"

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

// The game scene's settings, kept as data next to the scene rather than in code.
struct GameSceneData {
    BoardLayout layout;
    LineStyle line;
    // The in-level bars, the board's area between them and the developer level field, in
    // both arrangements (assets/scene/layout/game_bar.json).
    ui::LayoutSet layouts;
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
