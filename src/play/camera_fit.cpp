#include "play/camera_fit.h"

#include "customise/sound_manager.h"
#include "engine/app/context.h"
#include "engine/ui/canvas.h"
#include "play/test_controller.h"

namespace zunder {

namespace {

constexpr float kStarCanvasHeight = 64;
// The star sprite's height in world units at scale 1.
constexpr float kStarSpriteHeight = 0.72f;

engine::Vec2 ViewportSize(engine::Context& context) {
    const engine::Rect& v = context.screen().viewport();
    return {v.w, v.h};
}

}  // namespace

void CameraFit::FirstFit() {
    const engine::Vec2 screen = ViewportSize(c_.context);
    c_.context.tree().mainCamera().camera()->orthographicSize =
        c_.data.layout.FirstOrthographicSize(screen.x, screen.y);
}

engine::Vec2 CameraFit::ContentPosition(const engine::NodeRef& element) const {
    const engine::Node* node = element.get();
    const engine::Node* content = c_.nodes.uiContent.get();
    if (!node || !content) return {};
    const engine::Vec2 at = engine::Canvas::PivotInCanvas(*node);
    const engine::Vec2 origin = engine::Canvas::PivotInCanvas(*content);
    return {at.x - origin.x, at.y - origin.y};
}

engine::Vec3 CameraFit::ContentToWorld(engine::Vec2 point) const {
    engine::Vec2 origin{};
    if (const engine::Node* content = c_.nodes.uiContent.get())
        origin = engine::Canvas::PivotInCanvas(*content);
    return c_.context.CanvasToWorld({origin.x + point.x, origin.y + point.y});
}

void CameraFit::KeepBoardUnderItsArea() {
    // Zooming scales the world about the camera, so without this the board would drift
    // towards the bars on small boards and away from them on large ones.
    const engine::Node* board = c_.nodes.boardTransform.get();
    if (!board) return;
    engine::Node& camera = c_.context.tree().mainCamera();
    const float drift = board->WorldPosition().y - ContentToWorld(boardCentre_).y;
    engine::Vec3 at = camera.WorldPosition();
    at.y += drift;
    camera.SetWorldPosition(at);
}

void CameraFit::PlaceWorldStar() {
    engine::Node* star = c_.worldStarIcon.get();
    if (!star) return;
    const float scale = c_.starUISizeInWorld / kStarSpriteHeight;
    star->SetLocalScale({scale, scale, 1});
    const engine::Vec3 at = ContentToWorld(starUIPosition_);
    star->SetWorldPosition({at.x, at.y, 0});
    c_.starUIWorldPoint = star->WorldPosition();
}

engine::Task CameraFit::AsyncConfigUIOnLoad() {
    co_await engine::nextFrame();
    engine::Context& context = c_.context;
    const engine::Vec2 screen = ViewportSize(context);
    const engine::Vec2 content = c_.nodes.uiContent ? engine::Canvas::SizeOf(*c_.nodes.uiContent)
                                                    : context.screen().referenceSize();
    const CanvasMeasure m = CanvasMeasure::Of(screen.x, screen.y, content.x, content.y);
    c_.remainWidth = m.remainWidth;
    c_.remainHeight = m.remainHeight;
    const engine::Vec2 boardCentre{ContentPosition(c_.nodes.gameBoardUI).x, m.boardCentreY};
    boardCentre_ = boardCentre;
    const engine::Vec2 higher{boardCentre.x, boardCentre.y + kStarCanvasHeight};
    starUIPosition_ = ContentPosition(c_.nodes.starUI);

    co_await engine::nextFrame();
    const engine::Vec3 centreWorld = ContentToWorld(boardCentre);
    const engine::Vec3 higherWorld = ContentToWorld(higher);
    if (engine::Node* board = c_.nodes.boardTransform.get()) {
        engine::Vec3 p = board->WorldPosition();
        p.y = centreWorld.y;
        board->SetWorldPosition(p);
    }
    c_.starUISizeInWorld = higherWorld.y - centreWorld.y;
    if (c_.nodes.starTemplate) {
        engine::Node& star =
            context.tree().Instantiate(*c_.nodes.starTemplate, context.tree().root());
        star.SetName("worldStarIcon");
        if (engine::Sprite* sprite = star.sprite()) sprite->SetSortingOrder(1);
        c_.worldStarIcon = star;
        PlaceWorldStar();
        star.SetActive(false);
    }
    if (engine::Node* starUI = c_.nodes.starUI.get()) starUI->SetActive(false);
    laidOut_ = true;

    co_await engine::nextFrame();
    if (c_.gameSettings && c_.gameSettings->musicEnable) SoundManager::PlayBackgroundMusic();
}

engine::Task CameraFit::AsyncConfigCamera(int totalColumn, int totalRow) {
    co_await engine::nextFrame();
    engine::Context& context = c_.context;
    const engine::Vec2 screen = ViewportSize(context);
    context.tree().mainCamera().camera()->orthographicSize = c_.data.layout.FitOrthographicSize(
        totalColumn, totalRow, c_.remainWidth, c_.remainHeight, screen.x, screen.y);
    KeepBoardUnderItsArea();
    const engine::Vec2 placeholder = ContentPosition(c_.nodes.gameBoardUI);
    c_.starUISizeInWorld = ContentToWorld({placeholder.x, placeholder.y + kStarCanvasHeight}).y -
                           ContentToWorld(placeholder).y;
    PlaceWorldStar();
}

}  // namespace zunder
