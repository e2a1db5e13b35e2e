#pragma once

#include <string>
#include <vector>

#include "board/vector2i.h"

namespace board {

class TileGO;

// One board position. The neighbour bits say which adjacent in-board cells hold a tile.
class Cell {
  public:
    static constexpr int NB_LEFT = 8;
    static constexpr int NB_TOP = 4;
    static constexpr int NB_RIGHT = 2;
    static constexpr int NB_BOTTOM = 1;
    static constexpr int NB_BOTH = 15;
    static constexpr int NB_NONE = 0;

    int CellIndex = 0;
    int Row = 0;
    int Column = 0;
    int Neighbour = NB_NONE;
    int ObjectKey = 0;
    TileGO* tile = nullptr;

    bool HasTile() const { return tile != nullptr; }
    bool Has(int bit) const { return (Neighbour & bit) != 0; }
    Vector2I Position() const { return Vector2I(Column, Row); }

    // Cells order by their index; this is what sorting a list of cells relies on.
    int CompareTo(const Cell& other) const {
        return CellIndex < other.CellIndex ? -1 : (CellIndex > other.CellIndex ? 1 : 0);
    }
    std::string CoordinateString() const {
        return "(" + std::to_string(Column) + ", " + std::to_string(Row) + ")";
    }
};

class Row {
  public:
    int RowIndex = 0;
    int TotalColumn = 0;
    int EmptyCount = 0;
    std::vector<Cell> Cells;

    Row(int rowIndex, int totalColumn);
    void InitCell();
};

// The grid of one deal. Cells never move in memory, so tiles and pairs may point at them.
class Board {
  public:
    int TotalColumn = 0;
    int TotalRow = 0;
    std::vector<Row> Rows;

    Board(int totalColumn, int totalRow);
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // Lookups of on-board positions; anything else throws std::out_of_range.
    Cell& GetCellAt(int cellIndex);
    const Cell& GetCellAt(int cellIndex) const;
    Cell& GetCellAt(int column, int row);
    const Cell& GetCellAt(int column, int row) const;
    Cell& GetCellAt(Vector2I position) { return GetCellAt(position.column, position.row); }
    const Cell& GetCellAt(Vector2I position) const {
        return GetCellAt(position.column, position.row);
    }

    static int GetPairKey(const Cell& cell1, const Cell& cell2);

    int CellCount() const { return TotalColumn * TotalRow; }
    bool Contains(int column, int row) const {
        return column >= 0 && column < TotalColumn && row >= 0 && row < TotalRow;
    }
    // Unchecked occupancy test for positions the caller knows to be on the board.
    bool Occupied(int column, int row) const {
        return Rows[static_cast<size_t>(row)].Cells[static_cast<size_t>(column)].tile != nullptr;
    }

    // Emptiness tests of stretches of one row or column, both ends included.
    bool IsEmptyHorizontalPath(int row, int startColumn, int endColumn) const;
    bool IsEmptyVerticalPath(int columnIndex, int startRow, int endRow) const;
    bool IsColumnEmpty(int columnIndex, int startRow, int endRow) const;

    // How far the empty cells next to (column, row) reach; the start cell is not tested.
    int MaxEmptyColumnAtRow(int row, int column) const;
    int MinEmptyColumnAtRow(int row, int column) const;
    int MaxEmptyRowAtColumn(int row, int column) const;
    int MinEmptyRowAtColumn(int row, int column) const;

    // Sets the four bits that point at this cell from its neighbours to its occupancy.
    void RefreshNeighbourBitsAround(const Cell& cell);
    // The bits a cell would have if they were recomputed from the board.
    int ExactNeighbourBits(const Cell& cell) const;
};

}  // namespace board
