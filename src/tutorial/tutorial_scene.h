#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/app/scene.h"
#include "engine/scene/node_ref.h"
#include "play/game_scene_data.h"
#include "play/game_scene_nodes.h"
#include "tutorial/tutorial_scene_data.h"
#include "ui/layout_element.h"
#include "ui/window_arrangement.h"

namespace ui {
class LayoutBuilder;
class PanelArt;
class PanelToastController;
}  // namespace ui

namespace zunder {

class BoardCursor;
class GameContext;
class TutorialController;

// Scene 1, the tutorial: the game's board world with the tutorial's canvas (the step's
// description, a marker per step, the top bar and Skip) and arrows over the lit pair.
class TutorialScene final : public engine::Scene {
  public:
    explicit TutorialScene(GameContext& game, std::optional<GameSceneData> data = std::nullopt,
                           std::optional<TutorialSceneData> tutorial = std::nullopt);
    ~TutorialScene() override;

    void Start(engine::Context& context) override;
    void Update(double deltaSeconds) override;
    void AddState(nlohmann::ordered_json& state) const override;

    TutorialController* controller() const { return controller_.get(); }
    const GameSceneNodes& nodes() const { return nodes_; }
    // The description now shown.
    std::string DescriptionText() const;

  private:
    void BuildCanvas(engine::Context& context);
    // Takes the arrangement the window's shape asks for, live.
    void FollowWindow(engine::Context& context);
    // The step markers side by side in their row, in the arrangement's place.
    void PlaceMarkers();
    void BuildArrows(engine::Context& context);
    void ShowStep();
    void PlaceArrows(double deltaSeconds);
    // A failed save is told here too: a first start is the tutorial.
    void BuildToasts(engine::Context& context);

    GameContext& game_;
    std::optional<GameSceneData> data_;
    TutorialSceneData tutorial_;
    engine::Context* context_ = nullptr;
    GameSceneNodes nodes_;
    ui::LayoutSet layout_;
    std::unique_ptr<ui::LayoutBuilder> builder_;
    ui::WindowArrangement window_;
    std::vector<engine::NodeRef> markers_;
    engine::NodeRef description_;
    engine::NodeRef stepLabel_;
    engine::NodeRef stepPill_;
    engine::NodeRef btnSkip_;
    std::array<engine::NodeRef, 2> arrows_;
    double arrowPhase_ = 0;
    int shownStep_ = -2;
    std::unique_ptr<TutorialController> controller_;
    std::unique_ptr<BoardCursor> cursor_;
    std::unique_ptr<ui::PanelArt> art_;
    std::unique_ptr<ui::PanelToastController> toasts_;
    engine::NodeRef toastLayer_;
};

}  // namespace zunder
