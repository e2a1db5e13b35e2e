#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "customise/sound_manager.h"
#include "engine/core/math.h"
#include "play/board_layout.h"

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

// The game scene's settings, kept as data next to the scene rather than in code.
struct GameSceneData {
    BoardLayout layout;
    LineStyle line;
    // Where the music list is fetched from; empty fetches nothing.
    std::string MusicListUrl;
    // Shows the developer field that deals any level by its number.
    bool TestLevel = false;
    // Developer builds: every pause moves on to the next level, to reach late levels fast.
    bool CompleteLevelAtPause = false;
    // Resource names of the ten clips, without extension.
    SoundClips sounds;

    // The data in text; keys that are missing keep their defaults. Nothing when the text
    // is not such an object; error then says why.
    static std::optional<GameSceneData> Parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace zunder
