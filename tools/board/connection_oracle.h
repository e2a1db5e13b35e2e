#pragma once

#include <set>
#include <string>
#include <vector>

#include "board/play_field.h"

namespace board_tools {

// A deliberately plain statement of the rule, kept apart from the game's search: walk the
// cells one by one, counting turns, and see whether the other tile is reached with two
// turns or fewer through empty cells and the ring.
class ConnectionOracle {
  public:
    explicit ConnectionOracle(const board::Board& board);

    bool Connects(int fromCellIndex, int toCellIndex) const;
    // Checks a drawn path given as corner points: straight legs through empty cells.
    bool ValidPath(int fromCellIndex, int toCellIndex,
                   const std::vector<board::Vector2I>& points) const;
    // Pair keys of every connectable pair of equal tiles.
    std::set<int> ConnectablePairs() const;

  private:
    bool Empty(int column, int row) const;

    int columns_;
    int rows_;
    std::vector<int> keys_;  // per cell, -1 when empty
};

// Everything that must hold after each event; an empty list means the state is exact.
std::vector<std::string> CheckField(const board::PlayField& field);

}  // namespace board_tools
