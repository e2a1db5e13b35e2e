/*
 * Keeps the grid of cells row by row and answers which stretches of a row or column are free of
 * tiles. Cells are numbered along the rows, and the checked GetCellAt overloads turn a number or a
 * column and row into a cell, throwing std::out_of_range when it is off the board. The path tests
 * read cells through that check, while the Max and Min searches stop at the board's edge
 * themselves. Each cell also carries bits for its occupied neighbours, which must be refreshed
 * whenever a tile comes or goes.
 */
#include "board/board.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "board/tile_go.h"

namespace board {

// The cells do not exist until InitCell runs, which Board's constructor calls for each row. All of
// them count as empty at first.
Row::Row(int rowIndex, int totalColumn)
    : RowIndex(rowIndex), TotalColumn(totalColumn), EmptyCount(totalColumn) {}

void Row::InitCell() {
    Cells.resize(static_cast<size_t>(TotalColumn));
    for (int c = 0; c < TotalColumn; ++c) {
        Cell& cell = Cells[static_cast<size_t>(c)];
        cell.CellIndex = RowIndex * TotalColumn + c;
        cell.Row = RowIndex;
        cell.Column = c;
    }
}

Board::Board(int totalColumn, int totalRow) : TotalColumn(totalColumn), TotalRow(totalRow) {
    // A negative row count would turn into a huge size_t, so it is raised to zero; the loop then
    // adds no rows.
    Rows.reserve(static_cast<size_t>(std::max(totalRow, 0)));
    for (int r = 0; r < totalRow; ++r) {
        Rows.emplace_back(r, totalColumn);
        Rows.back().InitCell();
    }
}

Cell& Board::GetCellAt(int cellIndex) {
    // Casting the const away is sound because this overload is only called on a board that is not
    // const.
    return const_cast<Cell&>(std::as_const(*this).GetCellAt(cellIndex));
}

const Cell& Board::GetCellAt(int cellIndex) const {
    if (cellIndex < 0 || cellIndex >= CellCount()) {
        throw std::out_of_range("cell index " + std::to_string(cellIndex) + " is off the board");
    }
    // On a board 6 columns wide, index 13 is column 13 % 6 = 1 in row 13 / 6 = 2.
    return GetCellAt(cellIndex % TotalColumn, cellIndex / TotalColumn);
}

Cell& Board::GetCellAt(int column, int row) {
    return const_cast<Cell&>(std::as_const(*this).GetCellAt(column, row));
}

const Cell& Board::GetCellAt(int column, int row) const {
    if (!Contains(column, row)) {
        throw std::out_of_range("cell " + Vector2I(column, row).ToString() + " is off the board");
    }
    return Rows[static_cast<size_t>(row)].Cells[static_cast<size_t>(column)];
}

// The smaller index goes first, so both orders give one key: cells 7 and 3 make 3 * 1000 + 7 =
// 3007. Keys are distinct as long as indexes stay below 1000.
int Board::GetPairKey(const Cell& cell1, const Cell& cell2) {
    return std::min(cell1.CellIndex, cell2.CellIndex) * 1000 +
           std::max(cell1.CellIndex, cell2.CellIndex);
}

// Both ends are included, and a range that runs backwards or ends before column 0 counts as empty.
// Otherwise every cell read has to be on the board, or GetCellAt throws.
bool Board::IsEmptyHorizontalPath(int row, int startColumn, int endColumn) const {
    if (endColumn < 0 || startColumn > endColumn) return true;
    for (int c = startColumn; c <= endColumn; ++c) {
        if (GetCellAt(c, row).HasTile()) return false;
    }
    return true;
}

bool Board::IsEmptyVerticalPath(int columnIndex, int startRow, int endRow) const {
    if (endRow < 0 || startRow > endRow) return true;
    for (int r = startRow; r <= endRow; ++r) {
        if (GetCellAt(columnIndex, r).HasTile()) return false;
    }
    return true;
}

// A column off the board counts as empty, so a path may run outside the grid.
bool Board::IsColumnEmpty(int columnIndex, int startRow, int endRow) const {
    if (columnIndex < 0 || columnIndex >= TotalColumn || startRow > endRow) return true;
    return IsEmptyVerticalPath(columnIndex, startRow, endRow);
}

// Walks right from the given column and returns the last one before a tile or the edge; from
// column 2 with a tile at 5 it gives 4. The starting cell is not tested, and comes back itself
// when its neighbour is occupied.
int Board::MaxEmptyColumnAtRow(int row, int column) const {
    int c = column;
    while (c + 1 < TotalColumn && !Occupied(c + 1, row)) ++c;
    return c;
}

int Board::MinEmptyColumnAtRow(int row, int column) const {
    int c = column;
    while (c - 1 >= 0 && !Occupied(c - 1, row)) --c;
    return c;
}

int Board::MaxEmptyRowAtColumn(int row, int column) const {
    int r = row;
    while (r + 1 < TotalRow && !Occupied(column, r + 1)) ++r;
    return r;
}

int Board::MinEmptyRowAtColumn(int row, int column) const {
    int r = row;
    while (r - 1 >= 0 && !Occupied(column, r - 1)) --r;
    return r;
}

namespace {

void SetBit(Cell& cell, int bit, bool on) {
    cell.Neighbour = on ? (cell.Neighbour | bit) : (cell.Neighbour & ~bit);
}

}  // namespace

// Writes to the neighbours, not to the cell itself, so call it after the cell's tile has changed.
// The sides are mirrored: the cell is the right neighbour of the one on its left, and the top
// neighbour of the one in the row below.
void Board::RefreshNeighbourBitsAround(const Cell& cell) {
    const bool full = cell.HasTile();
    const int c = cell.Column;
    const int r = cell.Row;
    if (c > 0) SetBit(GetCellAt(c - 1, r), Cell::NB_RIGHT, full);
    if (c + 1 < TotalColumn) SetBit(GetCellAt(c + 1, r), Cell::NB_LEFT, full);
    if (r > 0) SetBit(GetCellAt(c, r - 1), Cell::NB_TOP, full);
    if (r + 1 < TotalRow) SetBit(GetCellAt(c, r + 1), Cell::NB_BOTTOM, full);
}

// Works the bits out afresh from occupancy, without reading or changing the stored Neighbour
// value. Sides beyond the edge count as unoccupied.
int Board::ExactNeighbourBits(const Cell& cell) const {
    const int c = cell.Column;
    const int r = cell.Row;
    int bits = Cell::NB_NONE;
    if (c > 0 && Occupied(c - 1, r)) bits |= Cell::NB_LEFT;
    if (c + 1 < TotalColumn && Occupied(c + 1, r)) bits |= Cell::NB_RIGHT;
    if (r > 0 && Occupied(c, r - 1)) bits |= Cell::NB_BOTTOM;
    if (r + 1 < TotalRow && Occupied(c, r + 1)) bits |= Cell::NB_TOP;
    return bits;
}

}  // namespace board
