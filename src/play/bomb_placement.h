#pragma once

#include <vector>

#include "board/board.h"
#include "board/object_key_indexes.h"

namespace zunder {

struct BoomMap;

// The cells with tiles on edge ring `offset` of the board: ring 0 is the board's own
// border, ring 1 the ring just inside it. The bottom row of the ring left to right, its
// top row, then each row between, left cell before right. A ring as deep as half the
// columns, or off the board's rows, gives none; on a board of few rows a deeper ring is
// its two rows, the middle row once when they meet.
std::vector<board::Cell*> CollectEdgeCell(board::Board& board, int offset);

// The cells of every tile, key by key in the map's order, tile by tile in list order.
std::vector<board::Cell*> CollectAllCell(board::ObjectKeyIndexes& objectKeyIndexes);

// The cell a waiting bomb goes to by its mode, drawn from the shared random source, or
// null when no tile qualifies (the bomb is then dropped).
board::Cell* ChooseBombCell(board::Board& board, board::ObjectKeyIndexes& objectKeyIndexes,
                            const BoomMap& boomMap);

}  // namespace zunder
