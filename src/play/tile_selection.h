#pragma once

#include "board/board.h"
#include "engine/input/tap.h"

namespace zunder {

class TestController;

// The player's taps on the board: the first selects a tile, a second one on an equal
// tile that the index lists as a pair resolves the match within the same tap; anything
// else selects anew or rejects.
class TileSelection {
  public:
    explicit TileSelection(TestController& controller) : c_(controller) {}

    void OnBoardTapped(const engine::Tap& tap);
    void OnFailed();

  private:
    void Select(board::Cell& cell);
    void Reject();
    void ResolveMatch(board::Cell& startCell, board::Cell& endCell);

    TestController& c_;
};

}  // namespace zunder
