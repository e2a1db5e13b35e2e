#pragma once

#include "board/board.h"
#include "board/cell_geometry.h"
#include "board/records.h"

namespace board {

// How the remaining tiles slide after a match (the level's `scroll` value).
enum ShiftDirection {
    SHIFT_NONE = 0,
    SHIFT_LEFT = 1,
    SHIFT_RIGHT = 2,
    SHIFT_UP = 3,
    SHIFT_DOWN = 4,
    SHIFT_HORIZONTAL_OUT = 5,
    SHIFT_VERTICAL_OUT = 6,
    SHIFT_HORIZONTAL_IN = 7,
    SHIFT_VERTICAL_IN = 8,
};

// The moves of a rule, computed while both matched tiles are still on the board.
// Values outside 1 to 8 move nothing.
ChangedOneMatch CollectShiftCells(const Board& board, const Cell& minCell, const Cell& maxCell,
                                  int shiftDirection);
ChangedOneMatch CollectShiftLeftCells(const Board& board, const Cell& minCell, const Cell& maxCell);
ChangedOneMatch CollectShiftRightCells(const Board& board, const Cell& minCell,
                                       const Cell& maxCell);
ChangedOneMatch CollectShiftUpCells(const Board& board, const Cell& minCell, const Cell& maxCell);
ChangedOneMatch CollectShiftDownCells(const Board& board, const Cell& minCell, const Cell& maxCell);
ChangedOneMatch CollectShiftHorizontalOutCells(const Board& board, const Cell& minCell,
                                               const Cell& maxCell);
ChangedOneMatch CollectShiftVerticalOutCells(const Board& board, const Cell& minCell,
                                             const Cell& maxCell);
ChangedOneMatch CollectShiftHorizontalInCells(const Board& board, const Cell& minCell,
                                              const Cell& maxCell);
ChangedOneMatch CollectShiftVerticalInCells(const Board& board, const Cell& minCell,
                                            const Cell& maxCell);

// Puts the record's tile on its target cell and starts its slide there. The caller has
// emptied every source cell first, so records may be applied in any order.
void ShiftCell(Board& board, const ShiftCellInfo& info, float shiftOneCellDistance);
// The same, the tile sliding as the geometry draws cells (turned in a transposed view).
void ShiftCell(Board& board, const ShiftCellInfo& info, const CellGeometry& geometry);

// Drops every index entry with an end on this cell; the others keep their order.
void RemovePair(PairMatches& pairMatches, const Cell& cell);

}  // namespace board
