#pragma once

#include <string>
#include <vector>

#include "board/vector2i.h"

namespace engine {
class KeyValueStore;
}

namespace services {

// One tip the house video teaches: a short scene played on a small board by the game's own
// board engine (a pair joined under a shift rule, round the outside, with a hint or a bomb
// on it), or a picture set's preview.
struct HouseTip {
    enum class Kind { Match, Hint, Bomb, PictureSet };
    std::string id;
    std::string title;
    std::string caption;
    Kind kind = Kind::Match;
    // The board, row 0 at the bottom: one picture key per cell, -1 empty.
    int columns = 0;
    int rows = 0;
    std::vector<int> keys;
    // The pair joined, and the shift rule that moves the rest after it.
    board::Vector2I first;
    board::Vector2I second;
    int rule = 0;
};

// What the board engine made of a tip's match: the line's corners (grid points, the ring
// around the board included) and each tile that slid, from and to.
struct TipMatch {
    struct Move {
        board::Vector2I from;
        board::Vector2I to;
    };
    std::vector<board::Vector2I> corners;
    std::vector<Move> moves;
};

// The tips, in the order a new player meets them.
const std::vector<HouseTip>& HouseTips();

// Plays a tip's match on the board engine; empty for a tip without a board.
TipMatch PlayTip(const HouseTip& tip);

// Which tip plays next: the first one the player has not seen, and once all are seen the
// one after the last shown, round and round. What was seen is kept in the key-value store
// ("house_tips_seen", the ids joined by commas), so the rotation carries across runs.
class TipRotation {
  public:
    static constexpr const char* SEEN_KEY = "house_tips_seen";

    explicit TipRotation(engine::KeyValueStore* store) : store_(store) {}

    // The tip to play now, marked as seen.
    const HouseTip& Next();

  private:
    engine::KeyValueStore* store_;
    // Without a store the rotation lives as long as the view.
    std::string seen_;
};

}  // namespace services
