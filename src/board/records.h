#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/tile_go.h"
#include "board/vector2i.h"
#include "engine/core/math.h"

namespace board {

// Everything of one picture key: the cells it was dealt to and the tiles still showing it.
struct ObjectKeyIndex {
    int Key = 0;
    std::vector<Cell*> ArrayCell;
    std::vector<std::unique_ptr<TileGO>> tiles;  // in the order they were created
};

// One connectable pair as the index lists it.
struct PairMatch {
    int PairKey = 0;
    Cell* minCell = nullptr;
    Cell* maxCell = nullptr;
    int minFace = Cell::NB_NONE;  // the side the connection leaves minCell by, when known
    int maxFace = Cell::NB_NONE;

    std::string ToString() const {
        return minCell->CoordinateString() + " - " + maxCell->CoordinateString();
    }
};

// The connectable-pair index: oldest entry first, a pair key at most once.
using PairMatches = std::vector<PairMatch>;

// A connection in the form in which it is drawn.
struct PairPath {
    std::vector<engine::Vec3> SegmentPoints;  // start, corners, end
    std::vector<engine::Vec3> StarPoints;     // start, then one point per cell stepped
    std::vector<Vector2I> GridPoints;         // the same corners as grid points
    int RightColumn = 0;
    int LeftColumn = 0;
    int BottomRow = 0;
    int TopRow = 0;
};

// The saved form of one index entry.
struct MatchMap {
    int minCellIndex = 0;
    int maxCellIndex = 0;
    int pairKey = 0;
};

// A tile that borders an area that has just become empty.
struct AffectCell {
    int neighbour = Cell::NB_NONE;  // the side of the tile that faces the empty area
    Vector2I pivot;
    Cell* cell = nullptr;
    bool changeNeighbour = false;
};

// One cell's move under a shift rule.
struct ShiftCellInfo {
    Vector2I targetCell;
    Vector2I sourceCell;
    int targetNeighbours = Cell::NB_NONE;
    int sourceNeighbours = Cell::NB_NONE;
    TileGO* tile = nullptr;  // none when the source cell is empty
};

// Everything a removal changes.
struct ChangedOneMatch {
    Vector2I minEmptyCell;
    Vector2I maxEmptyCell;
    std::vector<ShiftCellInfo> shiftCells;
    PairMatch* pairMatch = nullptr;
};

}  // namespace board
