#pragma once

#include <string>
#include <vector>

#include "board/play_field.h"
#include "board/tile_go.h"
#include "support/text_board.h"

namespace board_test {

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
