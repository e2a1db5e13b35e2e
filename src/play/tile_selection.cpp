#include "play/tile_selection.h"

#include "board/pair_index.h"
#include "customise/sound_manager.h"
#include "engine/app/context.h"
#include "engine/system/device.h"
#include "engine/time/scheduler.h"
#include "play/test_controller.h"

namespace zunder {

void TileSelection::OnBoardTapped(const engine::Tap& tap) {
    if (!c_.playField || c_.gamePlayStatus != TestController::GAME_PLAYING) return;
    engine::Node* boardNode = c_.nodes.boardTransform.get();
    if (!boardNode) return;
    const engine::Vec3 world = c_.context.ScreenToWorld({tap.window.x, tap.window.y, 0});
    const board::Vector2I position =
        c_.CastLocalPosition(c_.CurrentLevel(), boardNode->WorldToLocal(world));
    board::Board& board = c_.playField->gameBoard();
    if (!position.Valid(board.TotalColumn, board.TotalRow)) return;
    board::Cell& cell = board.GetCellAt(position);
    if (!cell.HasTile()) return;

    if (!c_.pickedCell) {
        Select(cell);
        return;
    }
    c_.DisableCardSelected();
    board::Cell& picked = *c_.pickedCell;
    if (&cell == &picked) {
        Reject();
    } else if (cell.tile->key != picked.tile->key) {
        Select(cell);
    } else if (board::PairExist(c_.playField->pairMatches,
                                board::Board::GetPairKey(picked, cell))) {
        ResolveMatch(picked, cell);
    } else {
        Reject();
    }
}

void TileSelection::Select(board::Cell& cell) {
    c_.pickedCell = &cell;
    c_.ShowCardSelected(cell);
    if (c_.gameSettings && c_.gameSettings->soundEnable) SoundManager::PlaySoundTileSelected();
}

void TileSelection::Reject() {
    c_.pickedCell = nullptr;
    if (c_.gameSettings && c_.gameSettings->soundEnable) SoundManager::PlaySoundPairFailed();
    if (c_.gameSettings && c_.gameSettings->vibraEnable) c_.context.device().Vibrate();
}

void TileSelection::ResolveMatch(board::Cell& startCell, board::Cell& endCell) {
    if (c_.gameSettings && c_.gameSettings->soundEnable) SoundManager::PlaySoundPairMatch();
    const int scroll = c_.CurrentLevel().scroll;
    // The path is found while both tiles still stand; the board's match code then removes
    // them, slides the rest under the level's shift rule and brings the index up to date.
    const board::MatchOutcome outcome = c_.playField->Match(startCell, endCell, scroll);
    c_.effects_.ShowMatchPath(startCell, endCell, outcome.path);
    if (outcome.boardCleared) {
        c_.OnBoardCleared();
    } else if (outcome.noPairLeft) {
        OnFailed();
    }
    c_.pickedCell = nullptr;
}

void TileSelection::OnFailed() {
    c_.pickedCell = nullptr;
    c_.DisableCardSelected();
    if (c_.gameSettings && c_.gameSettings->soundEnable) SoundManager::PlaySoundPairFailed();
    c_.context.scheduler().Start(c_, c_.AsyncRerandomOnNoMatchFound());
}

}  // namespace zunder
