#pragma once

#include <string>
#include <vector>

#include "board/board.h"
#include "board/tile_go.h"

// Boards drawn as text, shared by the board tests and the tests that play the game scene.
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

}  // namespace board_test
