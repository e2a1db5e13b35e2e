#pragma once

#include <vector>

#include "board/board.h"
#include "board/object_key_indexes.h"
#include "board/path_search.h"
#include "board/records.h"

namespace board {

// Appends the board's keys, the per-key cells, the neighbour bits of a full board and the
// initial pairs: neighbours in visiting order, then the pairs through the ring along the
// bottom row, the top row, the first column and the last column.
void PopulateKeyObject(Board& board, const std::vector<int>& arrayKeyObject,
                       ObjectKeyIndexes& objectKeyIndexs, PairMatches& pairMatches);
void ProcessGetPairForEdgeRow(Row& row, const Board& board, const ObjectKeyIndexes& objectKeyIndexs,
                              PairMatches& pairMatches);
void ProcessGetPairForEdgeColumn(int column, Board& board, const ObjectKeyIndexes& objectKeyIndexs,
                                 PairMatches& pairMatches);

bool PairExist(const PairMatches& pairMatches, int pairIndex);
void CollectPairMatch(PairMatches& pairMatches, int pairKey, Cell& startCell, Cell& endCell);
// Appends a pair unless its key is listed already; true when it was appended.
bool AddPair(PairMatches& pairMatches, Cell& cell1, int face1, Cell& cell2, int face2);

// The incremental upkeep of the index around cells that a match has changed.
class PairIndex {
  public:
    PairIndex(Board& board, ObjectKeyIndexes& objectKeyIndexes, PairMatches& pairMatches)
        : board_(board), keys_(objectKeyIndexes), pairs_(pairMatches), search_(board) {}

    // Clears the bits of the four neighbours that point at a cell that has become empty.
    void ProcessNeighbour(const Cell& cell);
    // Appends the pairs that the empty area around an emptied cell opens.
    void ProcessPair(Vector2I emptyCell);
    std::vector<AffectCell> CollectAffectCells(Vector2I emptyCell);
    void ProcessVerticalPair(const std::vector<AffectCell>& affectCells, Vector2I pivot,
                             const AffectCell* topAffectCell, const AffectCell* bottomAffectCell);
    void ProcessHorizontalPair(const std::vector<AffectCell>& affectCells, Vector2I pivot,
                               const AffectCell* leftAffectCell, const AffectCell* rightAffectCell);
    void ProcessVerticalOutterHorizontalThreeSegmentsMatch(const ObjectKeyIndex& keyIndex,
                                                           const AffectCell& affectCell);
    void ProcessHorizontalOutterVerticalThreeSegmentsMatch(const ObjectKeyIndex& keyIndex,
                                                           const AffectCell& affectCell);
    std::optional<PairMatch> HorizontalInnerThreeSegments(Cell& leftCell, Cell& rightCell);
    std::optional<PairMatch> VerticalInnerThreeSegments(Cell& bottomCell, Cell& topCell);
    // At most one adjacent pair of a tile that has just moved into the cell; its key or -1.
    int ProcessNeighbourPairMatch(Cell& cell);
    // Every pair of the tile at the cell that the full search confirms.
    void ProcessPairForNeighbourChanged(Vector2I targetCell,
                                        [[maybe_unused]] int sourceNeighbour = 0);

  private:
    // Appends a pair found by ProcessPair with the faces of its two records.
    void AddRecords(const AffectCell& a, const AffectCell& b);
    bool SameKey(const AffectCell& a, const AffectCell& b) const;

    Board& board_;
    ObjectKeyIndexes& keys_;
    PairMatches& pairs_;
    PathSearch search_;
};

}  // namespace board
