#pragma once

#include <string>
#include <vector>

#include "board/play_field.h"
#include "board/tile_go.h"

namespace board_test {

// A board drawn as text, top row first: a letter is a tile (A = key 10, B = 11, ...),
// '.' an empty cell, spaces are ignored. Cells are then named by (column, row).
inline std::vector<int> KeysFromPicture(const std::vector<std::string>& rowsTopFirst,
                                        int* columns = nullptr) {
    std::vector<std::vector<int>> rows;
    for (const std::string& line : rowsTopFirst) {
        std::vector<int> row;
        for (char ch : line) {
            if (ch == ' ') continue;
            row.push_back(ch == '.' ? -1 : 10 + (ch - 'A'));
        }
        rows.push_back(row);
    }
    std::vector<int> keys;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        keys.insert(keys.end(), it->begin(), it->end());
    if (columns) *columns = static_cast<int>(rows.front().size());
    return keys;
}

// A board with exact bits and the full index, as a restored or tool-made board has.
inline void Arrange(board::PlayField& field, const std::vector<std::string>& rowsTopFirst) {
    int columns = 0;
    const std::vector<int> keys = KeysFromPicture(rowsTopFirst, &columns);
    field.Arrange(columns, static_cast<int>(rowsTopFirst.size()), keys);
}

// A fresh full deal.
inline void Deal(board::PlayField& field, const std::vector<std::string>& rowsTopFirst) {
    int columns = 0;
    const std::vector<int> keys = KeysFromPicture(rowsTopFirst, &columns);
    field.Deal(columns, static_cast<int>(rowsTopFirst.size()), keys);
}

// The board as text again, top row first, without spaces.
inline std::vector<std::string> Picture(const board::Board& board) {
    std::vector<std::string> rows;
    for (int r = board.TotalRow - 1; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < board.TotalColumn; ++c) {
            const board::Cell& cell = board.GetCellAt(c, r);
            line += cell.tile ? static_cast<char>('A' + cell.tile->key - 10) : '.';
        }
        rows.push_back(line);
    }
    return rows;
}

using Points = std::vector<std::pair<int, int>>;

inline Points GridPoints(const std::vector<board::Vector2I>& points) {
    Points out;
    for (const board::Vector2I& p : points) out.emplace_back(p.column, p.row);
    return out;
}

// The index as (min cell index, max cell index) pairs, in order.
inline std::vector<std::pair<int, int>> IndexCells(const board::PairMatches& pairs) {
    std::vector<std::pair<int, int>> out;
    for (const board::PairMatch& p : pairs)
        out.emplace_back(p.minCell->CellIndex, p.maxCell->CellIndex);
    return out;
}

}  // namespace board_test
