#include "app/shell/placeholder_scenes.h"

#include <array>
#include <string>

#include "engine/ui/elements.h"

namespace zunder {

namespace {

constexpr int kColumns = 6, kRows = 8;
constexpr float kTile = 96, kGap = 8;

constexpr std::array<engine::Color, 6> kPalette{{{0.95f, 0.42f, 0.36f, 1},
                                                 {0.99f, 0.76f, 0.25f, 1},
                                                 {0.45f, 0.80f, 0.42f, 1},
                                                 {0.30f, 0.66f, 0.93f, 1},
                                                 {0.66f, 0.48f, 0.90f, 1},
                                                 {0.95f, 0.55f, 0.78f, 1}}};

engine::Color TileColor(int column, int row, int shift) {
    return kPalette[static_cast<std::size_t>((column * 7 + row * 3 + shift) % 6)];
}

}  // namespace

void StartupScene::Start(engine::Context& context) {
    context.LoadScene(2);
}

void TutorialPlaceholderScene::Start(engine::Context& context) {
    context.LoadScene(2);
}

void GamePlaceholderScene::Start(engine::Context& context) {
    using namespace engine;
    context_ = &context;
    SceneTree& tree = context.tree();
    tree.backgroundCamera().camera()->clearColor = {0.10f, 0.13f, 0.22f, 1};
    tree.mainCamera().camera()->orthographicSize = 6.4f;

    Node& canvas = tree.canvas();
    Node& top =
        AddImageElement(canvas, "panelTop", {0, 580}, {720, 120}, {0.06f, 0.08f, 0.15f, 0.9f});
    AddLabelElement(top, "lbTitle", {0, 0}, {680, 100}, "Zunder", 64, {1, 0.85f, 0.35f, 1});

    Node& board =
        AddElement(canvas, "board", {0, 40}, {kColumns * (kTile + kGap), kRows * (kTile + kGap)});
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const Vec2 at{(c - (kColumns - 1) / 2.f) * (kTile + kGap),
                          (r - (kRows - 1) / 2.f) * (kTile + kGap)};
            Node& tile = AddImageElement(board, "tile", at, {kTile, kTile}, TileColor(c, r, 0));
            tile.image()->SetRaycastTarget(false);
        }
    board_ = board;

    // A connecting line across the board, drawn by the world camera.
    Node& line = tree.root().CreateChild("line");
    LineRenderer& l = line.AddLine();
    l.SetPoints({{-2.6f, -1.5f, 0}, {-2.6f, 2.1f, 0}, {1.6f, 2.1f, 0}, {1.6f, 0.0f, 0}});
    l.SetWidths(0.12f, 0.12f);
    l.SetColors({0.98f, 0.57f, 0, 1}, {0.98f, 0.57f, 0, 1});
    l.SetSortingOrder(3);

    Node& burst = tree.root().CreateChild("burst");
    ParticleSettings& p = burst.AddParticles().settings;
    p.burstCount = 40;
    p.lifetime = 0.8f;
    p.startColor = {1, 0.9f, 0.4f, 1};
    p.endColor = {1, 0.5f, 0.1f, 0};
    burst.SetLocalPosition({0, -4.8f, 0});
    burst_ = burst;

    Node& play = AddButtonElement(canvas, "btnPlay", {0, -520}, {360, 120},
                                  {0.20f, 0.62f, 0.35f, 1}, "Play", 52);
    play.button()->OnClick(*this, [this] { OnPlay(); });
    status_ = AddLabelElement(canvas, "lbStatus", {0, -420}, {680, 60}, "Tap Play", 36,
                              {0.85f, 0.88f, 0.95f, 1});
}

void GamePlaceholderScene::OnPlay() {
    ++presses_;
    if (engine::Node* status = status_.get())
        status->label()->SetText("Pressed " + std::to_string(presses_) + " times");
    if (engine::Node* board = board_.get())
        for (std::size_t i = 0; i < board->ChildCount(); ++i) {
            const int c = static_cast<int>(i) % kColumns, r = static_cast<int>(i) / kColumns;
            board->Child(i)->image()->SetColor(TileColor(c, r, presses_));
        }
    if (engine::Node* burst = burst_.get()) burst->particles()->Play();
}

void GamePlaceholderScene::AddState(nlohmann::ordered_json& state) const {
    state["presses"] = presses_;
}

}  // namespace zunder
