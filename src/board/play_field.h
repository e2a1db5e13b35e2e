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
    // What the final check against the full search had to mend after the index rules.
    int appendedByCheck = 0;
    int droppedByCheck = 0;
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

    // A saved game: keys per cell (-1 empty) and the saved index entries. The bits are
    // recomputed from the board; saved entries keep their order where they still hold, and
    // connectable pairs they lack follow them.
    void Restore(int columns, int rows, const std::vector<int>& keys,
                 const std::vector<MatchMap>& savedPairs);
    // The same from tiles in their saved order, which the key map keeps: each tile's cell
    // index and key. Callers check that cells lie on the board and are used once.
    struct SavedTile {
        int cellIndex = 0;
        int key = 0;
    };
    void Restore(int columns, int rows, const std::vector<SavedTile>& tiles,
                 const std::vector<MatchMap>& savedPairs);

    // Removes the pair when the index lists it, slides the rest under the shift rule and
    // brings the index up to date; a pair the index does not list changes nothing.
    MatchOutcome Match(Cell& startCell, Cell& endCell, int shiftDirection);

    ReshuffleResult RerandomTilesOnNoMatchFound();

    // The index in its saved form, in order.
    std::vector<MatchMap> SavedPairs() const;

    Board& gameBoard() { return *board_; }
    const Board& gameBoard() const { return *board_; }
    bool HasBoard() const { return board_ != nullptr; }
    float shiftOneCellDistance() const { return geometry_.ShiftOneCellDistance(); }
    // Turns the view of the board (the model stays as it is): every tile stands at once at
    // its cell's new place, and later slides and lines follow the turned view.
    void SetTransposed(bool transposed);
    const CellGeometry& geometry() const { return geometry_; }

    ObjectKeyIndexes objectKeyIndexes;
    PairMatches pairMatches;

  private:
    void NewBoard(int columns, int rows);
    void CreateTiles();
    void RemoveTile(Cell& cell);
    void PlaceTiles(int columns, int rows, const std::vector<int>& keys);
    void PlaceTiles(int columns, int rows, const std::vector<SavedTile>& tiles);
    void RestorePairs(const std::vector<MatchMap>& savedPairs);
    // Brings the index to exactly the connectable pairs: entries that no longer connect
    // leave, pairs it lacks are appended in the reshuffle's order. Returns {appended, dropped}.
    std::pair<int, int> MatchFullSearch();

    CellGeometry geometry_;
    engine::Vec3 boardPosition_;
    std::unique_ptr<Board> board_;
};

}  // namespace board
