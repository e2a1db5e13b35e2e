#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "board/cell_geometry.h"
#include "board/random_source.h"
#include "customise/sound_manager.h"
#include "engine/app/context.h"
#include "engine/app/frame_loop.h"
#include "engine/audio/recording_audio.h"
#include "engine/core/log.h"
#include "engine/render/headless_render_backend.h"
#include "engine/scene/node.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/temp_directory.h"
#include "engine/system/headless_device.h"
#include "engine/time/clock.h"
#include "play/game_context.h"
#include "play/game_scene.h"
#include "play/level_controller.h"
#include "rewards/calendar.h"
#include "storage/game_settings.h"
#include "storage/stored_keys.h"
#include "support/scene_fixture.h"
#include "support/text_board.h"

// The game scene on the headless backend: its own data directory, the fake clock, audio
// that records, and taps given at window points.
class GameSceneTest : public SceneFixture<::testing::Test, engine::HeadlessRenderBackend> {
  protected:
    // The two As in column 0 are the only pair that connects; once they go, neither the Bs
    // nor the Cs can meet.
    static inline const std::vector<std::string> kLastPairLeavesNone = {"ACB", "ABC"};

    GameSceneTest() {
        engine::Log::Clear();
        PassDailyAndLessons();
        StartScene();
    }
    // Loads the game scene afresh, as shipped or with other scene data.
    void StartScene(std::optional<zunder::GameSceneData> data = std::nullopt, int frames = 4) {
        ShowScene(2, [this, data] { return std::make_unique<zunder::GameScene>(Game(), data); });
        Frames(frames);
    }
    zunder::GameScene& scene() { return *static_cast<zunder::GameScene*>(context_.scene()); }
    zunder::LevelController& controller() { return *scene().controller(); }
    zunder::GameSettings& settings() { return Game().settings(); }
    // A press and release at a window point, handled in the next frame.
    void TapAt(engine::Vec2 window) {
        context_.input().PointerDown(window);
        context_.input().PointerUp(window);
        Frames(1);
    }
    engine::Vec2 WindowOf(engine::Vec3 world) {
        const engine::Vec3 s = context_.WorldToScreen(world);
        return {s.x, s.y};
    }
    // The level's board, keys and pairs. A test without a dealt level fails here with a
    // message instead of crashing the whole test program.
    template <typename T>
    static T& Require(T* part, const char* what) {
        if (!part) throw std::runtime_error(std::string("no ") + what + " dealt");
        return *part;
    }
    board::Board& Board() { return Require(controller().session().gameBoard(), "board"); }
    board::ObjectKeyIndexes& KeyIndexes() {
        return Require(controller().session().objectKeyIndexes(), "key map");
    }
    board::PairMatches& Pairs() {
        return Require(controller().session().pairMatches(), "pair index");
    }
    board::Cell& CellAt(int column, int row) { return Board().GetCellAt(column, row); }
    int TileCount() {
        int count = 0;
        for (const auto& entry : KeyIndexes()) count += static_cast<int>(entry.tiles.size());
        return count;
    }
    const board::PairMatch& FirstPair() {
        return Require(Pairs().empty() ? nullptr : &Pairs().front(), "pair");
    }
    // The world point of a cell's centre on the board as it stands.
    engine::Vec3 CellCentre(int columns, int rows, board::Vector2I cell) {
        const zunder::BoardLayout& layout = controller().data().layout;
        const engine::Vec3 local =
            board::CellGeometry{layout.tileSize, layout.spacing}.CellCentre(columns, rows, cell);
        const engine::Vec3 board = scene().nodes().boardTransform->WorldPosition();
        return {board.x + local.x, board.y + local.y, board.z};
    }
    void TapCell(int column, int row) { TapAt(WindowOf(CellAt(column, row).tile->position)); }

    // Deals a level of the given size; with keys, laid out as given.
    void Deal(zunder::GameLevel level, std::vector<int> keys = {}) {
        zunder::LevelController& c = controller();
        c.session().catalogue.gameLevels = {level};
        c.session().currentGameIndex = 0;
        scene().nodes().panelHome->SetActive(false);
        scene().nodes().panelGame->SetActive(true);
        scene().nodes().boardTransform->SetActive(true);
        if (keys.empty()) {
            c.LoadNewGame(true);
        } else {
            c.LoadNewGame(true, std::move(keys));
        }
        Frames(2);
    }
    // Deals a board drawn as text, top row first (A = picture 10, B = 11, ...; see
    // support/text_board.h), under a shift rule.
    void DealDrawn(const std::vector<std::string>& rowsTopFirst, int scroll = 0) {
        int columns = 0;
        std::vector<int> keys = board_test::KeysFromPicture(rowsTopFirst, &columns);
        Deal(Level(columns, static_cast<int>(rowsTopFirst.size()), 2, scroll), std::move(keys));
    }
    static zunder::GameLevel Level(int columns, int rows, int itemRepeat, int scroll = 0) {
        zunder::GameLevel level;
        level.number = 1;
        level.totalColumn = columns;
        level.totalRow = rows;
        level.itemRepeat = itemRepeat;
        level.scroll = scroll;
        level.limitTime = 140;
        return level;
    }
};
