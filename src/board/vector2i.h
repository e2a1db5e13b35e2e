#pragma once

#include <string>

namespace board {

// An integer grid coordinate; a default-made one, (-1, -1), stands for no cell.
struct Vector2I {
    int row = -1;
    int column = -1;

    Vector2I() = default;
    Vector2I(int columnIndex, int rowIndex) : row(rowIndex), column(columnIndex) {}

    bool Valid(int totalColumn, int totalRow) const {
        return column >= 0 && column < totalColumn && row >= 0 && row < totalRow;
    }
    std::string ToString() const {
        return "(" + std::to_string(column) + ", " + std::to_string(row) + ")";
    }
    friend bool operator==(const Vector2I&, const Vector2I&) = default;
};

}  // namespace board
