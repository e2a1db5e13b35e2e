#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/records.h"
#include "board/vector2i.h"
#include "play/game_level.h"
#include "storage/json_record.h"

namespace board {
ZUNDER_JSON_RECORD_DECLARE(MatchMap)
}  // namespace board

namespace zunder {

// One tile of a saved level.
struct TileMap {
    int objectKey = 0;
    board::Vector2I position;
    int neighbour = 0;
};

// The one level kept between runs, in "game_on_progress".
struct GameOnProgress {
    bool gameLoad = false;      // holds a level worth restoring
    bool gameFinished = false;  // the level was won; Play moves on
    int gameLevelIndex = 0;
    int textureIndex = 0;
    int totalStar = 0;
    int timeRemain = 0;
    std::vector<TileMap> tileMaps;
    // Bombs on the board first, then those still waiting.
    std::vector<BoomMap> boomMaps;
    std::vector<board::MatchMap> matchMaps;

    // The most stars one level counts, what its label shows.
    static constexpr int MAX_STARS = 9999999;

    // Holds what was read to what `level` can use: stars and time within their ranges, no
    // more bombs than the level has cells.
    void BoundTo(const GameLevel& level);

    // Why the record cannot be rebuilt as the level it names, or nothing when it fits:
    // every tile on its own cell of the board with a picture of the level, every picture
    // an even number of times, every pair and bomb on the board.
    std::optional<std::string> MisfitFor(const GameLevel& level) const;
};

ZUNDER_JSON_RECORD_DECLARE(TileMap)
ZUNDER_JSON_RECORD_DECLARE(GameOnProgress)

}  // namespace zunder
