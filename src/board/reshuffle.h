#pragma once

#include <optional>
#include <vector>

#include "board/board.h"
#include "board/cell_geometry.h"
#include "board/object_key_indexes.h"
#include "board/records.h"

namespace board {

// Every tile on the board: keys in the map's order, each key's tiles in order.
std::vector<TileGO*> CollectRemainTiles(ObjectKeyIndexes& objectKeyIndexes);
// Their cells, smallest index first.
std::vector<Cell*> CollectRemainCell(const std::vector<TileGO*>& tiles);

// Every pair of equal tiles the full search connects: keys in the map's order, then each
// key's tiles j < k in order. This is the index after a reshuffle.
PairMatches CollectAllPairs(const Board& board, const ObjectKeyIndexes& objectKeyIndexes);

struct ReshuffleResult {
    int attempts = 0;       // random arrangements tried
    bool fallback = false;  // the attempts ran out and a known connectable arrangement was used
};

// Random arrangements of the remaining tiles over the cells they occupy until one holds a
// connectable pair, then a new index and a slide of every tile to its new cell centre.
class Reshuffle {
  public:
    static constexpr int kMaxAttempts = 100;

    Reshuffle(Board& board, ObjectKeyIndexes& objectKeyIndexes, PairMatches& pairMatches,
              const CellGeometry& geometry, engine::Vec3 boardPosition,
              int maxAttempts = kMaxAttempts)
        : board_(board),
          keys_(objectKeyIndexes),
          pairs_(pairMatches),
          geometry_(geometry),
          boardPosition_(boardPosition),
          maxAttempts_(maxAttempts) {}

    ReshuffleResult RerandomTilesOnNoMatchFound();

  private:
    // Two cells that are always connectable when they hold equal tiles.
    std::pair<size_t, size_t> KnownConnectableCells(const std::vector<Cell*>& cells) const;
    // A random order that puts two tiles of one key on those cells; none without such tiles.
    std::optional<std::vector<int>> FallbackOrder(const std::vector<TileGO*>& tiles,
                                                  const std::vector<Cell*>& cells) const;

    Board& board_;
    ObjectKeyIndexes& keys_;
    PairMatches& pairs_;
    const CellGeometry& geometry_;
    engine::Vec3 boardPosition_;
    int maxAttempts_;
};

}  // namespace board
