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

// A burst of particles as the scene data gives it: how many, how long, how fast, how
// large and in which colours, and the picture each particle shows.
struct ParticlePreset {
    int burstCount = 16;
    float emissionRate = 0;
    float duration = 0.1f;
    bool loop = false;
    float lifetime = 0.6f;
    float speedMin = 1;
    float speedMax = 3;
    float startSize = 0.2f;
    float endSize = 0;
    engine::Color startColor{1, 1, 1, 1};
    engine::Color endColor{1, 1, 1, 0};
    std::string picture = "UI/spark";
};

// The match's burst, the bomb's fireballs and sparks, and the selection's sparkle; the
// shipped values live in assets/scene/game.json ("particles").
struct ParticlePresets {
    ParticlePreset burst{26,
                         0,
                         0.1f,
                         false,
                         0.55f,
                         1.5f,
                         4.5f,
                         0.32f,
                         0.04f,
                         {1.0f, 0.86f, 0.35f, 1},
                         {1.0f, 0.45f, 0.05f, 0},
                         "UI/spark"};
    ParticlePreset fireball{7,
                            0,
                            0.1f,
                            false,
                            0.8f,
                            0.4f,
                            1.6f,
                            1.4f,
                            2.6f,
                            {1.0f, 0.9f, 0.6f, 1},
                            {0.9f, 0.2f, 0.05f, 0},
                            "UI/explosion"};
    ParticlePreset sparks{44,
                          0,
                          0.1f,
                          false,
                          0.7f,
                          3.0f,
                          7.5f,
                          0.4f,
                          0.04f,
                          {1.0f, 0.95f, 0.5f, 1},
                          {0.85f, 0.15f, 0.05f, 0},
                          "UI/spark"};
    ParticlePreset sparkle{4,
                           10,
                           1,
                           true,
                           0.6f,
                           0.3f,
                           0.9f,
                           0.2f,
                           0,
                           {1.0f, 0.97f, 0.7f, 1},
                           {1.0f, 0.8f, 0.3f, 0},
                           "UI/spark"};
};

// The game scene's settings, kept as data next to the scene rather than in code.
struct GameSceneData {
    BoardLayout layout;
    LineStyle line;
    // The in-level bars, the board's area between them and the developer level field, in
    // both arrangements (assets/scene/layout/game_bar.json).
    ui::LayoutSet layouts;
    TimeWarningStyle timeWarning;
    ParticlePresets particles;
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
