#include "tutorial/tutorial_scene.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/app/context.h"
#include "engine/resources/resources.h"
#include "engine/storage/save_failures.h"
#include "engine/ui/canvas.h"
#include "engine/ui/elements.h"
#include "play/board_cursor.h"
#include "play/game_context.h"
#include "play/game_scene.h"
#include "tutorial/tutorial_controller.h"
#include "ui/panel_art.h"
#include "ui/panel_toast_controller.h"
#include "ui/shell_scene_data.h"

namespace zunder {

namespace {

constexpr engine::Color kInk{0.16f, 0.12f, 0.22f, 1};
constexpr engine::Color kCard{1.0f, 0.98f, 0.94f, 0.95f};
// A step marker before its step is over, and the current step's.
constexpr engine::Color kMarkerAhead{0.62f, 0.62f, 0.62f, 1};
constexpr engine::Color kMarkerNow{1.0f, 0.78f, 0.35f, 1};
// In front of the tiles, their pictures and the selection.
// Long enough to read a folder's path.
constexpr double kSaveToastSeconds = 4.0;
constexpr int kOrderArrow = 6;
constexpr int kOrderCursor = 5;
// The arrows bob up and down once a second by this much, in world units.
constexpr float kArrowBob = 0.12f;
constexpr double kArrowPeriod = 1.0;

std::shared_ptr<engine::Texture> Picture(engine::Context& context, std::string_view name) {
    const auto path = context.resources().PicturePath(name);
    return path ? context.LoadTexture(path->string()) : nullptr;
}

}  // namespace

TutorialScene::TutorialScene(GameContext& game, std::optional<GameSceneData> data,
                             std::optional<TutorialSceneData> tutorial)
    : game_(game),
      data_(std::move(data)),
      tutorial_(tutorial ? std::move(*tutorial) : TutorialSceneData::Load()) {}

TutorialScene::~TutorialScene() {
    engine::SaveFailures::ClearListener(this);
    cursor_.reset();
    controller_.reset();
}

void TutorialScene::Start(engine::Context& context) {
    context_ = &context;
    const GameSceneData data = data_ ? *data_ : GameScene::LoadSceneData();
    game_.sound().Start();
    GameScene::BuildWorld(context, data, nodes_);
    BuildCanvas(context, data.layouts);
    BuildArrows(context);

    controller_ = std::make_unique<TutorialController>(context, game_, data, nodes_);
    TutorialController* controller = controller_.get();
    engine::Node& canvas = context.tree().canvas();
    if (engine::Node* bar = canvas.Find("uiContent/panelGameTopControl"))
        controller->panelGameTopControl = *bar;
    if (engine::Node* row = canvas.Find("uiContent/panelGame/stepRow"))
        for (const auto& marker : row->children())
            controller->tutCaseDescriptionObjects.push_back(*marker);

    context.input().AddTapListener(
        *this, [controller](const engine::Tap& tap) { controller->OnPointerClick(tap); });
    btnSkip_->button()->OnClick(*controller, [controller] { controller->OnButtonSkipClicked(); });
    cursor_ = std::make_unique<BoardCursor>(
        context, controller->session, nodes_.boardTransform,
        board::CellGeometry{data.layout.tileSize, data.layout.spacing},
        Picture(context, "UI/tile_cursor"), kOrderCursor,
        [controller](const engine::Tap& tap) { controller->OnPointerClick(tap); });
    BoardCursor* cursor = cursor_.get();
    context.input().AddKeyListener(*this, [cursor](engine::Key key) { return cursor->OnKey(key); });
    controller->Start();
    BuildToasts(context);
}

void TutorialScene::BuildToasts(engine::Context& context) {
    art_ = std::make_unique<ui::PanelArt>(context.renderer(), context.resources(),
                                          ui::ShellSceneData::Load());
    toasts_ = std::make_unique<ui::PanelToastController>(*art_, context.scheduler());
    engine::Node& layer = context.tree().canvas().CreateChild("panelToastParent");
    layer.AddRect().Stretch();
    toastLayer_ = layer;
    engine::SaveFailures::SetListener(this, [this](const std::string& message) {
        if (engine::Node* parent = toastLayer_.get())
            toasts_->ShowToast(*parent, message, kSaveToastSeconds);
    });
}

void TutorialScene::BuildCanvas(engine::Context& context, const ui::LayoutSet& layouts) {
    const TutorialSceneData& t = tutorial_;
    engine::Node& canvas = context.tree().canvas();
    engine::Node& content = engine::AddElement(canvas, "uiContent", {}, {});
    content.rect()->Stretch();
    nodes_.uiContent = content;
    // The board's area as the game has it in portrait.
    if (const ui::LayoutElement* area = layouts.Find("gameBoardUI")) {
        nodes_.gameBoardUI =
            engine::AddElement(content, "gameBoardUI", area->portrait.place, area->portrait.size);
    } else {
        nodes_.gameBoardUI = engine::AddElement(content, "gameBoardUI", {}, {});
    }

    // The step's description above the board and a marker per step below it.
    engine::Node& game = engine::AddElement(content, "panelGame", {}, {});
    game.rect()->Stretch();
    engine::Node& card = engine::AddImageElement(game, "descriptionCard", t.descriptionCard.at(),
                                                 t.descriptionCard.size(), kCard);
    card.image()->SetTexture(Picture(context, "UI/list_item"));
    card.image()->SetRaycastTarget(false);
    engine::Node& text =
        engine::AddLabelElement(card, "lbDescription", t.descriptionText.at(),
                                t.descriptionText.size(), "", t.descriptionFontSize, kInk);
    text.label()->SetWrap(true);
    description_ = text;
    engine::Node& row = engine::AddElement(game, "stepRow", t.stepRow.at(), {});
    const int steps = static_cast<int>(TutorialController::kSequence.size());
    const float pitch = t.stepRow.w + t.stepMarkerGap;
    for (int i = 0; i < steps; ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(steps - 1) / 2) * pitch;
        engine::Node& marker = engine::AddImageElement(row, "step" + std::to_string(i + 1), {x, 0},
                                                       t.stepRow.size(), kMarkerAhead);
        marker.image()->SetTexture(Picture(context, "UI/btn_round_cream"));
        marker.image()->SetRaycastTarget(false);
        // The first child shows once the step is over: a tick on the marker's lower right
        // corner, leaving the number readable.
        const engine::Vec2 tick{t.stepRow.w * 0.55f, t.stepRow.h * 0.55f};
        engine::Node& done = engine::AddImageElement(
            marker, "done", {t.stepRow.w * 0.36f, -t.stepRow.h * 0.36f}, tick, {1, 1, 1, 1});
        done.image()->SetTexture(Picture(context, "UI/collected_tick"));
        done.image()->SetRaycastTarget(false);
        done.SetActive(false);
        engine::AddLabelElement(marker, "number", {0, 0}, t.stepRow.size(), std::to_string(i + 1),
                                t.markerFontSize, kInk)
            .label()
            ->SetRaycastTarget(false);
    }
    game.SetActive(false);
    nodes_.panelGame = game;

    engine::Node& top = engine::AddImageElement(content, "panelGameTopControl", t.topBar.at(),
                                                t.topBar.size(), {1, 1, 1, 1});
    top.image()->SetTexture(Picture(context, "UI/top_bar"));
    top.image()->SetRaycastTarget(false);
    top.SetActive(false);
    // The step's pill stands where the top bar holds it, but on its own: the bar comes only
    // after the first step and goes before the last match, the step count stays from the
    // first step to the last.
    const engine::Vec2 pillAt{t.topBar.at().x + t.stepPill.at().x,
                              t.topBar.at().y + t.stepPill.at().y};
    engine::Node& pill =
        engine::AddImageElement(content, "stepPill", pillAt, t.stepPill.size(), {1, 1, 1, 1});
    pill.image()->SetTexture(Picture(context, "UI/tut_step"));
    pill.image()->SetRaycastTarget(false);
    stepLabel_ = engine::AddLabelElement(pill, "lbStep", {0, 0}, t.stepPill.size(), "",
                                         t.stepFontSize, kInk);
    pill.SetActive(false);
    stepPill_ = pill;

    engine::Node& skip =
        engine::AddButtonElement(content, "btnSkip", t.btnSkip.at(), t.btnSkip.size(), {1, 1, 1, 1},
                                 t.skipCaption, t.skipFontSize);
    skip.image()->SetTexture(Picture(context, "UI/btn_orange"));
    // Escape skips as the button does.
    skip.button()->SetCancel(true);
    btnSkip_ = skip;
}

void TutorialScene::BuildArrows(engine::Context& context) {
    const auto texture = Picture(context, "UI/arrow_down");
    for (size_t i = 0; i < arrows_.size(); ++i) {
        engine::Node& arrow = context.tree().root().CreateChild("tutArrow" + std::to_string(i));
        engine::Sprite& sprite = arrow.AddSprite();
        sprite.SetTexture(texture);
        sprite.SetSortingOrder(kOrderArrow);
        if (texture && texture->height() > 0) {
            const float s = tutorial_.arrowSize / (static_cast<float>(texture->height()) / 100.0f);
            arrow.SetLocalScale({s, s, 1});
        }
        arrow.SetActive(false);
        arrows_[i] = arrow;
    }
}

void TutorialScene::Update(double deltaSeconds) {
    if (!controller_) return;
    ShowStep();
    PlaceArrows(deltaSeconds);
    if (cursor_) cursor_->Update();
}

std::string TutorialScene::DescriptionText() const {
    const engine::Node* text = description_.get();
    return text && text->label() ? text->label()->text() : std::string();
}

void TutorialScene::ShowStep() {
    const int step = controller_->_workingPairKeyIndex;
    // A step's words come with its lit pair, so a red route still on screen keeps the words
    // that explain it.
    if (step == shownStep_ || !controller_->LitKey()) return;
    shownStep_ = step;
    const int steps = static_cast<int>(tutorial_.descriptions.size());
    if (engine::Node* text = description_.get(); text && step >= 0 && step < steps)
        text->label()->SetText(tutorial_.descriptions[static_cast<size_t>(step)]);
    const int total = static_cast<int>(TutorialController::kSequence.size());
    if (engine::Node* label = stepLabel_.get(); label && step >= 0 && step < total)
        label->label()->SetText(tutorial_.stepCaption,
                                {std::to_string(step + 1), std::to_string(total)});
    if (engine::Node* pill = stepPill_.get()) pill->SetActive(step >= 0 && step < total);
    // The current step's marker stands out; those of steps over are white already.
    for (size_t i = 0; i < controller_->tutCaseDescriptionObjects.size(); ++i)
        if (engine::Node* marker = controller_->tutCaseDescriptionObjects[i].get()) {
            const bool now = static_cast<int>(i) == step;
            const float s = now ? 1.25f : 1.0f;
            marker->SetLocalScale({s, s, 1});
            if (now) marker->image()->SetColor(kMarkerNow);
        }
}

void TutorialScene::PlaceArrows(double deltaSeconds) {
    arrowPhase_ = std::fmod(arrowPhase_ + deltaSeconds / kArrowPeriod, 1.0);
    const float bob = kArrowBob * static_cast<float>(std::sin(arrowPhase_ * 2 * M_PI));
    std::vector<const board::TileGO*> lit;
    const LevelSession& session = controller_->session;
    if (const auto key = controller_->LitKey())
        if (const board::ObjectKeyIndexes* keys = session.objectKeyIndexes())
            if (const board::ObjectKeyIndex* entry = keys->Find(*key))
                for (const auto& tile : entry->tiles)
                    if (!session.pickedCell || session.pickedCell->tile != tile.get())
                        lit.push_back(tile.get());
    for (size_t i = 0; i < arrows_.size(); ++i) {
        engine::Node* arrow = arrows_[i].get();
        if (!arrow) continue;
        arrow->SetActive(i < lit.size());
        if (i >= lit.size()) continue;
        const engine::Vec3 p = lit[i]->position;
        arrow->SetWorldPosition({p.x, p.y + tutorial_.arrowLift + bob, 0});
    }
}

void TutorialScene::AddState(nlohmann::ordered_json& state) const {
    const TutorialController* c = controller_.get();
    if (!c || !context_) return;
    const LevelSession& session = c->session;
    state["step"] = c->_workingPairKeyIndex;
    state["gamePlayStatus"] = session.timer.gamePlayStatus;
    const board::Board* board = session.gameBoard();
    state["columns"] = board ? board->TotalColumn : 0;
    state["rows"] = board ? board->TotalRow : 0;
    state["tiles"] = GameScene::TilesState(*context_, session, c->data.layout.tileSize);
    if (const auto key = c->LitKey()) {
        state["litKey"] = *key;
    } else {
        state["litKey"] = nullptr;
    }
    if (const board::Cell* picked = session.pickedCell) {
        state["pickedCell"] = {{"column", picked->Column}, {"row", picked->Row}};
    } else {
        state["pickedCell"] = nullptr;
    }
    if (const auto cell = cursor_ ? cursor_->cellIndex() : std::nullopt) {
        state["cursor"] = *cell;
    } else {
        state["cursor"] = nullptr;
    }
}

}  // namespace zunder
