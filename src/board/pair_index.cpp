/*
 * Maintains the list of tile pairs that can be connected by a line with at most two turns.
 * PopulateKeyObject fills keys, neighbour bits and first pairs for a full board. After a cell
 * empties, ProcessNeighbour opens the bits around it, and ProcessPair collects the tiles bordering
 * the empty row and column through it and matches them by key. Board, key entries and pair list
 * are shared by reference with the caller, and the pair key keeps a pair from being listed twice.
 * The bits must be current before the searches run, because a set bit closes that side of a tile.
 */
#include "board/pair_index.h"

#include <algorithm>

#include "board/tile_go.h"

namespace board {

namespace {

// Row 0 is the bottom row, so the neighbour below is row - 1. Sides that face the ring outside the
// board get no bit: on a board of several rows and columns, the cell at (0, 0) has only NB_TOP and
// NB_RIGHT.
int FullBoardBits(const Board& board, int column, int row) {
    int bits = Cell::NB_NONE;
    if (row > 0) bits |= Cell::NB_BOTTOM;
    if (row + 1 < board.TotalRow) bits |= Cell::NB_TOP;
    if (column > 0) bits |= Cell::NB_LEFT;
    if (column + 1 < board.TotalColumn) bits |= Cell::NB_RIGHT;
    return bits;
}

}  // namespace

void PopulateKeyObject(Board& board, const std::vector<int>& arrayKeyObject,
                       ObjectKeyIndexes& objectKeyIndexs, PairMatches& pairMatches) {
    for (int r = 0; r < board.TotalRow; ++r) {
        for (int c = 0; c < board.TotalColumn; ++c) {
            Cell& cell = board.GetCellAt(c, r);
            // Keys are read row by row from the bottom: on a board 5 columns wide, column 2 of row
            // 1 takes element 7. A list that is too short makes at() throw.
            cell.ObjectKey = arrayKeyObject.at(static_cast<size_t>(r * board.TotalColumn + c));
            objectKeyIndexs.GetOrAdd(cell.ObjectKey).ArrayCell.push_back(&cell);
            cell.Neighbour = FullBoardBits(board, c, r);
            // Only the left and lower neighbours are compared, since these already have their keys
            // in this visiting order. The right and upper ones are compared when their own turn
            // comes, so each adjacent pair is met once.
            if (cell.Has(Cell::NB_LEFT)) {
                Cell& left = board.GetCellAt(c - 1, r);
                if (left.ObjectKey == cell.ObjectKey) {
                    AddPair(pairMatches, left, Cell::NB_RIGHT, cell, Cell::NB_LEFT);
                }
            }
            if (cell.Has(Cell::NB_BOTTOM)) {
                Cell& below = board.GetCellAt(c, r - 1);
                if (below.ObjectKey == cell.ObjectKey) {
                    AddPair(pairMatches, below, Cell::NB_TOP, cell, Cell::NB_BOTTOM);
                }
            }
        }
    }
    // The edge passes need every cell registered under its key, so they run after the loop. On a
    // board with a single row or column two passes cover the same cells, and AddPair drops the
    // repeats.
    ProcessGetPairForEdgeRow(board.Rows.front(), board, objectKeyIndexs, pairMatches);
    ProcessGetPairForEdgeRow(board.Rows.back(), board, objectKeyIndexs, pairMatches);
    ProcessGetPairForEdgeColumn(0, board, objectKeyIndexs, pairMatches);
    ProcessGetPairForEdgeColumn(board.TotalColumn - 1, board, objectKeyIndexs, pairMatches);
}

void ProcessGetPairForEdgeRow(Row& row, const Board& board, const ObjectKeyIndexes& objectKeyIndexs,
                              PairMatches& pairMatches) {
    const int face = row.RowIndex == 0 ? Cell::NB_BOTTOM : Cell::NB_TOP;
    // Partners start two columns further on because adjacent cells were paired in the main loop.
    // In a row of 5, cell 0 is compared with columns 2 to 4, and cell 2 with column 4 only.
    for (int i = 0; i + 2 < board.TotalColumn; ++i) {
        Cell& cell = row.Cells[static_cast<size_t>(i)];
        const ObjectKeyIndex* keyIndex = objectKeyIndexs.Find(cell.ObjectKey);
        // The entry is used without a null test, which relies on PopulateKeyObject having
        // registered each cell's key beforehand.
        for (Cell* other : keyIndex->ArrayCell) {
            if (other->Row == row.RowIndex && other->Column >= i + 2) {
                AddPair(pairMatches, cell, face, *other, face);
            }
        }
    }
}

void ProcessGetPairForEdgeColumn(int column, Board& board, const ObjectKeyIndexes& objectKeyIndexs,
                                 PairMatches& pairMatches) {
    // Both ends leave through the same outer side, so one face serves both. Column 0 goes out on
    // the left, any other column on the right.
    const int face = column == 0 ? Cell::NB_LEFT : Cell::NB_RIGHT;
    for (int i = 0; i + 2 < board.TotalRow; ++i) {
        Cell& cell = board.GetCellAt(column, i);
        const ObjectKeyIndex* keyIndex = objectKeyIndexs.Find(cell.ObjectKey);
        for (Cell* other : keyIndex->ArrayCell) {
            if (other->Column == column && other->Row >= i + 2) {
                AddPair(pairMatches, cell, face, *other, face);
            }
        }
    }
}

bool PairExist(const PairMatches& pairMatches, int pairIndex) {
    return std::any_of(pairMatches.begin(), pairMatches.end(),
                       [pairIndex](const PairMatch& p) { return p.PairKey == pairIndex; });
}

// For pairs confirmed by the full search, which reports no faces, so both stay NB_NONE. There is
// no duplicate test here; the caller asks PairExist first.
void CollectPairMatch(PairMatches& pairMatches, int pairKey, Cell& startCell, Cell& endCell) {
    const bool startFirst = startCell.CellIndex < endCell.CellIndex;
    pairMatches.push_back(PairMatch{pairKey, startFirst ? &startCell : &endCell,
                                    startFirst ? &endCell : &startCell, Cell::NB_NONE,
                                    Cell::NB_NONE});
}

// The cell with the smaller index is stored first, and the faces are swapped along with the cells
// so that each stays with its own tile. The first route found for a pair decides its faces, since
// later ones are rejected by key.
bool AddPair(PairMatches& pairMatches, Cell& cell1, int face1, Cell& cell2, int face2) {
    const int key = Board::GetPairKey(cell1, cell2);
    if (PairExist(pairMatches, key)) return false;
    if (cell1.CellIndex < cell2.CellIndex) {
        pairMatches.push_back(PairMatch{key, &cell1, &cell2, face1, face2});
    } else {
        pairMatches.push_back(PairMatch{key, &cell2, &cell1, face2, face1});
    }
    return true;
}

void PairIndex::ProcessNeighbour(const Cell& cell) {
    const int c = cell.Column;
    const int r = cell.Row;
    // Each neighbour loses the bit that points back at this cell. The bounds tests matter because
    // GetCellAt throws for positions in the ring.
    if (c > 0) board_.GetCellAt(c - 1, r).Neighbour &= ~Cell::NB_RIGHT;
    if (c + 1 < board_.TotalColumn) board_.GetCellAt(c + 1, r).Neighbour &= ~Cell::NB_LEFT;
    if (r > 0) board_.GetCellAt(c, r - 1).Neighbour &= ~Cell::NB_TOP;
    if (r + 1 < board_.TotalRow) board_.GetCellAt(c, r + 1).Neighbour &= ~Cell::NB_BOTTOM;
}

// Lists the tiles that border the empty cross through the emptied cell, each with the side on
// which it faces the empty area. The first loop walks the horizontal run and records the tile
// below and above each of its columns; the second walks the vertical run and records the tiles
// left and right of each row. If only (2, 2) of a 5 by 5 board is empty, the result is (2, 1) with
// NB_TOP, (2, 3) with NB_BOTTOM, (1, 2) with NB_RIGHT and (3, 2) with NB_LEFT.
std::vector<AffectCell> PairIndex::CollectAffectCells(Vector2I emptyCell) {
    std::vector<AffectCell> records;
    const int er = emptyCell.row;
    const int ec = emptyCell.column;
    auto record = [&](int neighbour, int column, int row) {
        records.push_back(AffectCell{neighbour, emptyCell, &board_.GetCellAt(column, row), false});
    };
    const int hlo = board_.MinEmptyColumnAtRow(er, ec);
    const int hhi = board_.MaxEmptyColumnAtRow(er, ec);
    for (int c = hlo; c <= hhi; ++c) {
        const int lo = board_.MinEmptyRowAtColumn(er, c);
        const int hi = board_.MaxEmptyRowAtColumn(er, c);
        // A run that ends at row 0 touches the ring, not a tile, so nothing is recorded there.
        // Otherwise the cell just past the run is the tile that stopped it.
        if (lo > 0) record(Cell::NB_TOP, c, lo - 1);
        if (hi < board_.TotalRow - 1) record(Cell::NB_BOTTOM, c, hi + 1);
    }
    const int vlo = board_.MinEmptyRowAtColumn(er, ec);
    const int vhi = board_.MaxEmptyRowAtColumn(er, ec);
    for (int r = vlo; r <= vhi; ++r) {
        const int lo = board_.MinEmptyColumnAtRow(r, ec);
        const int hi = board_.MaxEmptyColumnAtRow(r, ec);
        if (lo > 0) record(Cell::NB_RIGHT, lo - 1, r);
        if (hi < board_.TotalColumn - 1) record(Cell::NB_LEFT, hi + 1, r);
    }
    return records;
}

void PairIndex::ProcessPair(Vector2I emptyCell) {
    // The runs measured below do not test their start cell, so a position that still holds a tile
    // would be treated as empty.
    if (board_.GetCellAt(emptyCell).HasTile()) return;
    const std::vector<AffectCell> records = CollectAffectCells(emptyCell);
    std::vector<AffectCell> side;
    std::vector<AffectCell> ends;
    for (const AffectCell& r : records) {
        const bool sideways = r.neighbour == Cell::NB_LEFT || r.neighbour == Cell::NB_RIGHT;
        (sideways ? side : ends).push_back(r);
    }
    const AffectCell* left = nullptr;
    const AffectCell* right = nullptr;
    const AffectCell* bottom = nullptr;
    const AffectCell* top = nullptr;
    // The four pointers refer to elements of side and ends, so they are taken only after both
    // vectors have stopped growing. They mark the tiles that close the emptied cell's own row and
    // column, and each stays null where that run reaches the board edge.
    for (const AffectCell& r : side) {
        if (r.cell->Row != emptyCell.row) continue;
        if (r.cell->Column < emptyCell.column) left = &r;
        if (r.cell->Column > emptyCell.column) right = &r;
    }
    for (const AffectCell& r : ends) {
        if (r.cell->Column != emptyCell.column) continue;
        if (r.cell->Row < emptyCell.row) bottom = &r;
        if (r.cell->Row > emptyCell.row) top = &r;
    }
    ProcessVerticalPair(side, emptyCell, top, bottom);
    ProcessHorizontalPair(ends, emptyCell, left, right);
}

bool PairIndex::SameKey(const AffectCell& a, const AffectCell& b) const {
    return a.cell->tile && b.cell->tile && a.cell->tile->key == b.cell->tile->key;
}

void PairIndex::AddRecords(const AffectCell& a, const AffectCell& b) {
    AddPair(pairs_, *a.cell, a.neighbour, *b.cell, b.neighbour);
}

// Pairs the tiles beside the vertical empty run with each other and with the tiles at its two
// ends. For each tile the straight connection comes first, then those with one turn, then those
// with two, and this order decides which faces a pair keeps.
void PairIndex::ProcessVerticalPair(const std::vector<AffectCell>& affectCells, Vector2I pivot,
                                    const AffectCell* topAffectCell,
                                    const AffectCell* bottomAffectCell) {
    for (size_t i = 0; i < affectCells.size(); ++i) {
        const AffectCell& a = affectCells[i];
        for (size_t j = i + 1; j < affectCells.size(); ++j) {
            // Each row of the run has at most one tile on either side, so the first later record
            // in the same row is the only straight partner and the scan can stop.
            if (affectCells[j].cell->Row != a.cell->Row) continue;
            if (SameKey(a, affectCells[j])) AddRecords(a, affectCells[j]);
            break;
        }
        if (topAffectCell && SameKey(a, *topAffectCell)) AddRecords(a, *topAffectCell);
        if (bottomAffectCell && SameKey(a, *bottomAffectCell)) AddRecords(a, *bottomAffectCell);
        // Tiles in different rows connect by stepping into the empty run, following it and
        // stepping out again. That holds for two tiles on the same side as well as on opposite
        // sides.
        for (size_t j = i + 1; j < affectCells.size(); ++j) {
            if (affectCells[j].cell->Row != a.cell->Row && SameKey(a, affectCells[j])) {
                AddRecords(a, affectCells[j]);
            }
        }
        // The tiles that close the emptied cell's own row now see further along it, which may open
        // routes whose middle lies outside the vertical run. Only these are checked against all
        // tiles of their key.
        if (a.cell->Row == pivot.row) {
            if (const ObjectKeyIndex* keyIndex = keys_.Find(a.cell->tile->key)) {
                ProcessVerticalOutterHorizontalThreeSegmentsMatch(*keyIndex, a);
            }
        }
    }
}

// The same scheme turned by a quarter: the tiles below and above the horizontal run are matched
// with each other, then with the tiles at its left and right ends, and those in the emptied cell's
// column go on to the wider search.
void PairIndex::ProcessHorizontalPair(const std::vector<AffectCell>& affectCells, Vector2I pivot,
                                      const AffectCell* leftAffectCell,
                                      const AffectCell* rightAffectCell) {
    for (size_t i = 0; i < affectCells.size(); ++i) {
        const AffectCell& a = affectCells[i];
        for (size_t j = i + 1; j < affectCells.size(); ++j) {
            if (affectCells[j].cell->Column != a.cell->Column) continue;
            if (SameKey(a, affectCells[j])) AddRecords(a, affectCells[j]);
            break;
        }
        if (leftAffectCell && SameKey(a, *leftAffectCell)) AddRecords(a, *leftAffectCell);
        if (rightAffectCell && SameKey(a, *rightAffectCell)) AddRecords(a, *rightAffectCell);
        for (size_t j = i + 1; j < affectCells.size(); ++j) {
            if (affectCells[j].cell->Column != a.cell->Column && SameKey(a, affectCells[j])) {
                AddRecords(a, affectCells[j]);
            }
        }
        if (a.cell->Column == pivot.column) {
            if (const ObjectKeyIndex* keyIndex = keys_.Find(a.cell->tile->key)) {
                ProcessHorizontalOutterVerticalThreeSegmentsMatch(*keyIndex, a);
            }
        }
    }
}

std::optional<PairMatch> PairIndex::HorizontalInnerThreeSegments(Cell& leftCell, Cell& rightCell) {
    if (leftCell.Column >= rightCell.Column || leftCell.Has(Cell::NB_RIGHT) ||
        rightCell.Has(Cell::NB_LEFT)) {
        return std::nullopt;
    }
    const int lower = std::min(leftCell.Row, rightCell.Row);
    const int upper = std::max(leftCell.Row, rightCell.Row);
    // A crossing column must lie in both tiles' free runs and strictly between them. With the left
    // tile in column 1 reaching to 4 and the right one in column 5 reaching back to 3, only
    // columns 3 and 4 are tried.
    const int from =
        std::max(board_.MinEmptyColumnAtRow(rightCell.Row, rightCell.Column), leftCell.Column + 1);
    const int to =
        std::min(board_.MaxEmptyColumnAtRow(leftCell.Row, leftCell.Column), rightCell.Column - 1);
    for (int x = from; x <= to; ++x) {
        // The crossing's two end cells belong to the free runs already, so only the rows strictly
        // between need a test.
        if (!board_.IsEmptyVerticalPath(x, lower + 1, upper - 1)) continue;
        const bool leftLower = leftCell.Row < rightCell.Row;
        PairMatch pair{Board::GetPairKey(leftCell, rightCell), leftLower ? &leftCell : &rightCell,
                       leftLower ? &rightCell : &leftCell,
                       leftLower ? Cell::NB_RIGHT : Cell::NB_LEFT,
                       leftLower ? Cell::NB_LEFT : Cell::NB_RIGHT};
        return pair;
    }
    return std::nullopt;
}

// Looks for a row between the two tiles that the lower one reaches upwards and the upper one
// downwards, and whose stretch between their columns is empty. The lowest such row wins, and the
// lower tile is stored first.
std::optional<PairMatch> PairIndex::VerticalInnerThreeSegments(Cell& bottomCell, Cell& topCell) {
    if (bottomCell.Row >= topCell.Row || bottomCell.Has(Cell::NB_TOP) ||
        topCell.Has(Cell::NB_BOTTOM)) {
        return std::nullopt;
    }
    const int lo = std::min(bottomCell.Column, topCell.Column);
    const int hi = std::max(bottomCell.Column, topCell.Column);
    const int from =
        std::max(board_.MinEmptyRowAtColumn(topCell.Row, topCell.Column), bottomCell.Row + 1);
    const int to =
        std::min(board_.MaxEmptyRowAtColumn(bottomCell.Row, bottomCell.Column), topCell.Row - 1);
    for (int y = from; y <= to; ++y) {
        if (board_.IsEmptyHorizontalPath(y, lo + 1, hi - 1)) {
            return PairMatch{Board::GetPairKey(bottomCell, topCell), &bottomCell, &topCell,
                             Cell::NB_TOP, Cell::NB_BOTTOM};
        }
    }
    return std::nullopt;
}

void PairIndex::ProcessVerticalOutterHorizontalThreeSegmentsMatch(const ObjectKeyIndex& keyIndex,
                                                                  const AffectCell& affectCell) {
    Cell& a = *affectCell.cell;
    for (const auto& other : keyIndex.tiles) {
        Cell& t = *other->cell;
        // Listed pairs are skipped here, which is also why the inner result below can be appended
        // directly without going through AddPair.
        if (&t == &a || t.Row == a.Row || PairExist(pairs_, Board::GetPairKey(a, t))) continue;
        Cell& lc = a.Column <= t.Column ? a : t;
        Cell& rc = a.Column <= t.Column ? t : a;
        if (auto inner = HorizontalInnerThreeSegments(lc, rc)) {
            pairs_.push_back(*inner);
            continue;
        }
        const int lower = std::min(a.Row, t.Row);
        const int upper = std::max(a.Row, t.Row);
        const bool leftwards = affectCell.neighbour == Cell::NB_LEFT;
        int x = 0;
        int stepX = 0;
        if (leftwards) {
            // Both tiles must leave on the side that the record faces, so the farther one has to
            // pass the nearer one's column first. With tiles at (4, 1) and (2, 3) going left, row
            // 1 must be empty in columns 2 and 3, and the scan starts at column 1.
            if (!board_.IsEmptyHorizontalPath(rc.Row, lc.Column, rc.Column - 1)) continue;
            x = lc.Column - 1;
            stepX = -1;
        } else {
            if (!board_.IsEmptyHorizontalPath(lc.Row, lc.Column + 1, rc.Column)) continue;
            x = rc.Column + 1;
            stepX = 1;
        }
        for (;; x += stepX) {
            // One step past the edge is the ring, which has no tiles, so the route is complete.
            // This test has to precede Occupied, which does not check its position.
            if (x == -1 || x == board_.TotalColumn) {
                AddPair(pairs_, a, affectCell.neighbour, t, affectCell.neighbour);
                break;
            }
            // A tile in either row ends the scan, as neither line can pass it. If only the stretch
            // between the rows is blocked, the next column may still work.
            if (board_.Occupied(x, lower) || board_.Occupied(x, upper)) break;
            if (board_.IsEmptyVerticalPath(x, lower + 1, upper - 1)) {
                AddPair(pairs_, a, affectCell.neighbour, t, affectCell.neighbour);
                break;
            }
        }
    }
}

// The counterpart for columns: both tiles leave downwards or upwards and are joined by a row
// beyond them. With tiles at (1, 1) and (3, 2) going up on a board of 5 rows, (1, 2) must be
// empty, then rows 3 and 4 are tried, and row 5 is the ring.
void PairIndex::ProcessHorizontalOutterVerticalThreeSegmentsMatch(const ObjectKeyIndex& keyIndex,
                                                                  const AffectCell& affectCell) {
    Cell& a = *affectCell.cell;
    for (const auto& other : keyIndex.tiles) {
        Cell& t = *other->cell;
        if (&t == &a || t.Column == a.Column || PairExist(pairs_, Board::GetPairKey(a, t))) {
            continue;
        }
        Cell& bc = a.Row <= t.Row ? a : t;
        Cell& tc = a.Row <= t.Row ? t : a;
        if (auto inner = VerticalInnerThreeSegments(bc, tc)) {
            pairs_.push_back(*inner);
            continue;
        }
        const int lo = std::min(a.Column, t.Column);
        const int hi = std::max(a.Column, t.Column);
        const bool downwards = affectCell.neighbour == Cell::NB_BOTTOM;
        int y = 0;
        int stepY = 0;
        if (downwards) {
            if (!board_.IsEmptyVerticalPath(tc.Column, bc.Row, tc.Row - 1)) continue;
            y = bc.Row - 1;
            stepY = -1;
        } else {
            if (!board_.IsEmptyVerticalPath(bc.Column, bc.Row + 1, tc.Row)) continue;
            y = tc.Row + 1;
            stepY = 1;
        }
        for (;; y += stepY) {
            if (y == -1 || y == board_.TotalRow) {
                AddPair(pairs_, a, affectCell.neighbour, t, affectCell.neighbour);
                break;
            }
            if (board_.Occupied(lo, y) || board_.Occupied(hi, y)) break;
            if (board_.IsEmptyHorizontalPath(y, lo + 1, hi - 1)) {
                AddPair(pairs_, a, affectCell.neighbour, t, affectCell.neighbour);
                break;
            }
        }
    }
}

// Needs the cell's neighbour bits to be up to date, because a side without its bit is skipped. The
// order is left, right, top, bottom, and the first matching neighbour whose pair is not listed yet
// ends the search; listed ones are passed over.
int PairIndex::ProcessNeighbourPairMatch(Cell& cell) {
    if (!cell.HasTile()) return -1;
    struct Side {
        int bit, dc, dr;
    };
    static constexpr Side kSides[] = {{Cell::NB_LEFT, -1, 0},
                                      {Cell::NB_RIGHT, 1, 0},
                                      {Cell::NB_TOP, 0, 1},
                                      {Cell::NB_BOTTOM, 0, -1}};
    for (const Side& side : kSides) {
        const int c = cell.Column + side.dc;
        const int r = cell.Row + side.dr;
        if (!cell.Has(side.bit) || !board_.Contains(c, r)) continue;
        Cell& other = board_.GetCellAt(c, r);
        if (!other.HasTile() || other.tile->key != cell.tile->key) continue;
        const int key = Board::GetPairKey(cell, other);
        if (PairExist(pairs_, key)) continue;
        const bool horizontal = side.dr == 0;
        AddPair(pairs_, cell,
                horizontal ? (side.dc < 0 ? Cell::NB_LEFT : Cell::NB_RIGHT)
                           : (side.dr < 0 ? Cell::NB_BOTTOM : Cell::NB_TOP),
                other,
                horizontal ? (side.dc < 0 ? Cell::NB_RIGHT : Cell::NB_LEFT)
                           : (side.dr < 0 ? Cell::NB_TOP : Cell::NB_BOTTOM));
        return key;
    }
    return -1;
}

// Compares the tile with all others of its key by the full path search, so it does not depend on
// which cells changed. The second argument has no effect.
void PairIndex::ProcessPairForNeighbourChanged(Vector2I targetCell, int) {
    Cell& cell = board_.GetCellAt(targetCell);
    if (!cell.HasTile()) return;
    const ObjectKeyIndex* keyIndex = keys_.Find(cell.tile->key);
    if (!keyIndex) return;
    for (const auto& other : keyIndex->tiles) {
        if (other.get() == cell.tile) continue;
        const int key = Board::GetPairKey(cell, *other->cell);
        // Asked before the search, which costs more, and needed because CollectPairMatch appends
        // without looking for duplicates.
        if (PairExist(pairs_, key)) continue;
        if (search_.Connectable(cell, *other->cell)) {
            CollectPairMatch(pairs_, key, cell, *other->cell);
        }
    }
}

}  // namespace board
