/*
 * Decides by a plain walk over cells which tiles can be connected, and uses that answer to judge a
 * play field. An oracle copies the tile keys when it is built; Connects searches that copy,
 * ValidPath checks a given path against it, and ConnectablePairs runs Connects over the pairs of
 * equal keys. CheckField builds a new oracle from the current board and compares its pairs with
 * the field's own list, then checks the cells' neighbour bits and tile links.
 */
#include "connection_oracle.h"

#include <algorithm>
#include <deque>
#include <map>

#include "board/tile_go.h"

namespace board_tools {

namespace {

// Opposite directions sit side by side, so flipping the lowest bit of an index reverses it: 0 and
// 1 are right and left, 2 and 3 the two row directions.
constexpr int kDx[4] = {1, -1, 0, 0};
constexpr int kDy[4] = {0, 0, 1, -1};

}  // namespace

// Keys are copied, so the oracle goes on describing the board as it was here even after tiles are
// removed or moved.
ConnectionOracle::ConnectionOracle(const board::Board& board)
    : columns_(board.TotalColumn), rows_(board.TotalRow) {
    for (int i = 0; i < board.CellCount(); ++i) {
        const board::Cell& cell = board.GetCellAt(i);
        keys_.push_back(cell.tile ? cell.tile->key : -1);
    }
}

bool ConnectionOracle::Empty(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return true;  // the ring
    return keys_[static_cast<size_t>(row * columns_ + column)] == -1;
}

// Does not compare the two keys; callers that need equal tiles must see to that themselves.
bool ConnectionOracle::Connects(int fromCellIndex, int toCellIndex) const {
    if (fromCellIndex == toCellIndex) return false;
    const int width = columns_ + 2;
    const int height = rows_ + 2;
    // Fewest turns to stand on a cell (ring included) while heading in a direction.
    std::vector<int> turns(static_cast<size_t>(width * height * 4), 99);
    struct Step {
        int x, y, dir, turns;
    };
    std::deque<Step> queue;
    const int fx = fromCellIndex % columns_;
    const int fy = fromCellIndex / columns_;
    const int tx = toCellIndex % columns_;
    const int ty = toCellIndex / columns_;
    // The start is queued once per direction with no turns, so the choice of the first leg costs
    // nothing.
    for (int d = 0; d < 4; ++d) queue.push_back({fx, fy, d, 0});
    while (!queue.empty()) {
        const Step s = queue.front();
        queue.pop_front();
        const int nx = s.x + kDx[s.dir];
        const int ny = s.y + kDy[s.dir];
        if (nx < -1 || ny < -1 || nx > columns_ || ny > rows_) continue;
        // The target is tested before Empty because it still holds a tile and would otherwise
        // block its own path.
        if (nx == tx && ny == ty) return true;
        if (!Empty(nx, ny)) continue;
        for (int d = 0; d < 4; ++d) {
            if (d == (s.dir ^ 1)) continue;  // turning back only retraces the way
            const int t = s.turns + (d == s.dir ? 0 : 1);
            if (t > 2) continue;
            // Coordinates are moved up by one so that the ring at -1 fits. On a board 4 columns
            // wide, width is 6, and cell (0, 0) with direction 0 is entry (1 * 6 + 1) * 4 = 28.
            int& best = turns[static_cast<size_t>(((ny + 1) * width + (nx + 1)) * 4 + d)];
            if (best <= t) continue;
            best = t;
            if (d == s.dir) {
                // Going straight adds no turn, so it goes to the front and turns go to the back.
                // The queue thus stays ordered by turns, and cells are reached with the fewest
                // first.
                queue.push_front({nx, ny, d, t});
            } else {
                queue.push_back({nx, ny, d, t});
            }
        }
    }
    return false;
}

bool ConnectionOracle::ValidPath(int fromCellIndex, int toCellIndex,
                                 const std::vector<board::Vector2I>& points) const {
    // Two to four corner points make one to three legs, which is at most two turns.
    if (points.size() < 2 || points.size() > 4) return false;
    const board::Vector2I from(fromCellIndex % columns_, fromCellIndex / columns_);
    const board::Vector2I to(toCellIndex % columns_, toCellIndex / columns_);
    if (!(points.front() == from) || !(points.back() == to)) return false;
    for (size_t i = 1; i < points.size(); ++i) {
        board::Vector2I at = points[i - 1];
        const board::Vector2I end = points[i];
        if (at.row != end.row && at.column != end.column) return false;
        if (at == end) return false;
        // Walks the leg cell by cell. One of the two sign terms is zero because the leg is
        // straight, and the first step leaves the corner, so the start tile is not tested.
        while (!(at == end)) {
            at.column += (end.column > at.column) - (end.column < at.column);
            at.row += (end.row > at.row) - (end.row < at.row);
            if (at.column < -1 || at.row < -1 || at.column > columns_ || at.row > rows_) {
                return false;
            }
            if (!(at == to) && !Empty(at.column, at.row)) return false;
        }
    }
    return true;
}

std::set<int> ConnectionOracle::ConnectablePairs() const {
    std::map<int, std::vector<int>> cellsByKey;
    for (int i = 0; i < static_cast<int>(keys_.size()); ++i) {
        if (keys_[static_cast<size_t>(i)] != -1)
            cellsByKey[keys_[static_cast<size_t>(i)]].push_back(i);
    }
    std::set<int> pairs;
    for (const auto& [key, cells] : cellsByKey) {
        for (size_t a = 0; a < cells.size(); ++a) {
            for (size_t b = a + 1; b < cells.size(); ++b) {
                // Cell lists are in ascending order, so the smaller index comes first: cells 3 and
                // 17 give 3017. Keys stay distinct as long as indexes are below 1000.
                if (Connects(cells[a], cells[b])) pairs.insert(cells[a] * 1000 + cells[b]);
            }
        }
    }
    return pairs;
}

std::vector<std::string> CheckField(const board::PlayField& field) {
    std::vector<std::string> faults;
    const board::Board& board = field.gameBoard();
    std::set<int> listed;
    for (const board::PairMatch& pair : field.pairMatches) {
        // The set refuses a key it already holds, which exposes duplicates; it is then compared
        // with the oracle's set in both directions.
        if (!listed.insert(pair.PairKey).second) {
            faults.push_back("pair key " + std::to_string(pair.PairKey) + " listed twice");
        }
        if (!pair.minCell || !pair.maxCell || !pair.minCell->tile || !pair.maxCell->tile ||
            pair.minCell->tile->key != pair.maxCell->tile->key ||
            pair.PairKey != board::Board::GetPairKey(*pair.minCell, *pair.maxCell)) {
            faults.push_back("entry " + std::to_string(pair.PairKey) +
                             " is not a pair of equal tiles");
        }
    }
    const std::set<int> truth = ConnectionOracle(board).ConnectablePairs();
    for (int key : truth) {
        if (!listed.count(key))
            faults.push_back("connectable pair " + std::to_string(key) + " missing");
    }
    for (int key : listed) {
        if (!truth.count(key)) faults.push_back("pair " + std::to_string(key) + " not connectable");
    }
    for (int i = 0; i < board.CellCount(); ++i) {
        const board::Cell& cell = board.GetCellAt(i);
        if (cell.Neighbour != board.ExactNeighbourBits(cell)) {
            faults.push_back("neighbour bits of cell " + std::to_string(i) + " are stale");
        }
        if (cell.tile && cell.tile->cell != &cell) {
            faults.push_back("tile of cell " + std::to_string(i) + " points elsewhere");
        }
    }
    return faults;
}

}  // namespace board_tools
