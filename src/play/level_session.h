#pragma once

#include <memory>
#include <vector>

#include "board/play_field.h"
#include "engine/core/scope.h"
#include "engine/render/texture.h"
#include "engine/scene/node_ref.h"
#include "play/game_level.h"
#include "play/level_timer.h"

namespace zunder {

// The level in play: the board with its keys and pair index, the selection, the clock,
// the bombs and the stars, with the catalogue it comes from. A new deal or a restored game
// replaces all but the catalogue. The scene that runs a level owns one and hands it to the
// companions that work on it.
struct LevelSession {
    // Every level, in play order.
    GameLevelDataList catalogue;
    // The level's index in the catalogue, which its records name.
    int currentGameIndex = 0;
    // The level as dealt.
    GameLevel level;
    std::unique_ptr<board::PlayField> playField;
    board::Cell* pickedCell = nullptr;
    // The pictures of the set in use, one per picture key from 10 up.
    std::vector<std::shared_ptr<engine::Texture>> loadTextures;
    int texturePackIndex = 0;
    // Bombs still waiting for their second; those placed on tiles, each map shared with
    // the bomb object that counts it down; and those objects, in the same order.
    std::vector<BoomMap> boomMaps;
    std::vector<std::shared_ptr<BoomMap>> spawnBomb;
    std::vector<engine::NodeRef> arrayBomb;
    LevelTimer timer;
    // Whether the level was dealt with the time limit on (the time label shows).
    bool timeMode = false;
    int starCollected = 0;
    int starCounter = 0;
    int starIndex = 0;
    // The level's own timed sequences (a burst's second, the end of a won level, a hint's
    // timeout, star spawns, a reshuffle) start with this; it ends when the level is cleared
    // or replaced, so none acts on a level that is gone.
    engine::Scope scope;

    int LevelCount() const { return static_cast<int>(catalogue.gameLevels.size()); }
    bool HasCurrentLevel() const {
        return currentGameIndex >= 0 && currentGameIndex < LevelCount();
    }
    // The catalogue's level at the current index.
    const GameLevel& CurrentLevel() const {
        return catalogue.gameLevels.at(static_cast<size_t>(currentGameIndex));
    }
    const GameLevel* CurrentLevelOrNull() const {
        return HasCurrentLevel() ? &CurrentLevel() : nullptr;
    }
    bool HasNextLevel() const { return currentGameIndex + 1 < LevelCount(); }

    board::Board* gameBoard() const {
        return playField && playField->HasBoard() ? &playField->gameBoard() : nullptr;
    }
    board::ObjectKeyIndexes* objectKeyIndexes() const {
        return playField ? &playField->objectKeyIndexes : nullptr;
    }
    board::PairMatches* pairMatches() const {
        return playField ? &playField->pairMatches : nullptr;
    }
    // The bombs go with the board: those waiting, those placed and their objects.
    void ClearBombs() {
        boomMaps.clear();
        spawnBomb.clear();
        arrayBomb.clear();
    }
};

}  // namespace zunder
