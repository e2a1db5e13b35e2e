#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "board/board.h"
#include "board/cell_geometry.h"
#include "board/object_key_indexes.h"
#include "board/records.h"
#include "board/reshuffle.h"

namespace board {

// What one accepted match did, for the game layer to show.
struct MatchOutcome {
    bool accepted = false;
    std::optional<PairPath> path;  // found before the tiles went; none draws nothing
    ChangedOneMatch changes;
    bool boardCleared = false;  // no tile left: the level is won
    bool noPairLeft = false;    // tiles left but nothing connectable: reshuffle
};

// The level in play: the grid, the tiles per picture key and the connectable-pair index,
// with the one code path that deals, matches and reshuffles them. The game controller,
// the tutorial and the tools all play through it.
class PlayField {
  public:
    explicit PlayField(CellGeometry geometry = {}, engine::Vec3 boardPosition = {})
        : geometry_(geometry), boardPosition_(boardPosition) {}
    PlayField(const PlayField&) = delete;
    PlayField& operator=(const PlayField&) = delete;

    // A fresh full board: one picture key per cell in cell-index order.
    void Deal(int columns, int rows, const std::vector<int>& keys);
    // A board with empty cells (key -1): exact neighbour bits and the index of every
    // connectable pair, in the order a reshuffle lists them.
    void Arrange(int columns, int rows, const std::vector<int>& keys);

    // Removes the pair when the index lists it, slides the rest under the shift rule and
    // brings the index up to date; a pair the index does not list changes nothing.
    MatchOutcome Match(Cell& startCell, Cell& endCell, int shiftDirection);

    ReshuffleResult RerandomTilesOnNoMatchFound();

    Board& gameBoard() { return *board_; }
    const Board& gameBoard() const { return *board_; }
    bool HasBoard() const { return board_ != nullptr; }
    float shiftOneCellDistance() const { return geometry_.ShiftOneCellDistance(); }
    const CellGeometry& geometry() const { return geometry_; }

    ObjectKeyIndexes objectKeyIndexes;
    PairMatches pairMatches;

  private:
    void NewBoard(int columns, int rows);
    void CreateTiles();
    void RemoveTile(Cell& cell);
    // Entries whose two tiles the full search no longer connects leave the index.
    void DropUnconnectable();

    CellGeometry geometry_;
    engine::Vec3 boardPosition_;
    std::unique_ptr<Board> board_;
};

}  // namespace board
