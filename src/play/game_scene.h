#pragma once

#include <memory>
#include <optional>

#include "engine/app/scene.h"
#include "play/game_scene_data.h"
#include "play/game_scene_nodes.h"
#include "play/level_session.h"
#include "ui/panel_stack.h"
#include "ui/window_arrangement.h"

namespace ui {
class LayoutBuilder;
class ShellPanels;
}  // namespace ui

namespace rewards {
class RewardPanels;
}

namespace zunder {

class BoardCursor;
class GameContext;
class LevelEndPanels;
class LevelController;
class ShellAdapter;

// The game scene: the world (background, board, effects, lines) and the canvas (home and
// game panels, toasts) built from the scene data, with the game controller driving them.
class GameScene final : public engine::Scene {
  public:
    // The scene as shipped, or with other scene data (a developer build, a test server).
    explicit GameScene(GameContext& game, std::optional<GameSceneData> data = std::nullopt);
    ~GameScene() override;

    void Start(engine::Context& context) override;
    void Update(double deltaSeconds) override;
    void OnApplicationPause(bool paused) override;
    void AddState(nlohmann::ordered_json& state) const override;

    LevelController* controller() const { return controller_.get(); }
    // The panels in front of the board: the shell's, the rewards' and the level's end.
    ui::ShellPanels& shell() const { return *shell_; }
    rewards::RewardPanels& rewards() const { return *rewards_; }
    LevelEndPanels& levelEnd() const { return *levelEnd_; }
    const BoardCursor* cursor() const { return cursor_.get(); }
    const GameSceneNodes& nodes() const { return nodes_; }
    // Every panel that can stand in front of the board.
    const ui::PanelStack& panels() const { return panels_; }

    // The scene data shipped with the game.
    static GameSceneData LoadSceneData();
    // The board's world (board node, tile, star and bomb templates, selection and match
    // effects, lines), which the tutorial shares with the game.
    static void BuildWorld(engine::Context& context, const GameSceneData& data,
                           GameSceneNodes& nodes);
    // The tiles on the board as the state snapshot lists them: picture key, cell and
    // rectangle in window pixels.
    static nlohmann::ordered_json TilesState(engine::Context& context, const LevelSession& session,
                                             int tileSize);

  private:
    void BuildCanvas(engine::Context& context);
    void StartShell(engine::Context& context);
    // After the window changed size: the arrangement it asks for, the bars moved there and
    // the board fitted again.
    void FollowWindow(engine::Context& context);
    // Makes every panel known to the stack, once all are built, and lets input follow it.
    void RegisterPanels(engine::Context& context);

    GameContext& game_;
    std::optional<GameSceneData> data_;
    // The layouts the canvas was built from; the builder keeps pointing into them.
    ui::LayoutSet layouts_;
    std::unique_ptr<ui::LayoutBuilder> layout_;
    ui::WindowArrangement window_;
    engine::Context* context_ = nullptr;
    GameSceneNodes nodes_;
    ui::PanelStack panels_;
    std::unique_ptr<LevelController> controller_;
    std::unique_ptr<BoardCursor> cursor_;
    // What the shell asks of the game; built first, it reaches the controller and the
    // rewards through their slots here.
    std::unique_ptr<ShellAdapter> shellGame_;
    std::unique_ptr<ui::ShellPanels> shell_;
    std::unique_ptr<rewards::RewardPanels> rewards_;
    std::unique_ptr<LevelEndPanels> levelEnd_;
};

}  // namespace zunder
