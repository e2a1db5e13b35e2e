#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/math.h"
#include "engine/core/owner.h"
#include "engine/text/translation.h"
#include "engine/time/scheduler.h"
#include "engine/time/task.h"

namespace engine {
class Context;
class Node;
}  // namespace engine

namespace board {
class Cell;
}

namespace services {
class AdManager;
}

namespace ui {
class PanelGameController;
}

namespace zunder {

class BoosterLessons;
class GameSettings;
class LevelBombs;
class LevelDeal;
class LevelFeedback;
class MatchEffects;
class TileSelection;
struct GameSceneNodes;
struct LevelSession;
struct TexturePackDataList;

// The four boosters of a level: hint, shuffle, defuse and change image, each spending
// one of its stock from the settings record, and the refill dialog that offers two more
// for a rewarded video when the stock is empty.
class LevelBoosters : public engine::Owner {
  public:
    static constexpr double HINT_SECONDS = 15;
    static constexpr const char* NO_BOMB_ACTIVE = engine::TextId("THERE IS NO BOMB ACTIVE!!!");
    static constexpr const char* NO_PAIR_TO_HINT =
        engine::TextId("NO PAIR TO SHOW, TRY A SHUFFLE!");
    static constexpr const char* AD_NOT_AVAILABLE = engine::TextId("AD NOT AVAILABLE!!!");

    // What the boosters ask of the scene around the board.
    class Host {
      public:
        virtual ~Host() = default;
        virtual void ShowToast(std::string message, double delay) = 0;
        // The touch blocker and the refill dialog of a booster kind, offering `number`.
        virtual void ShowAddRewardDialog(int rewardKind, int number) = 0;
        virtual void HideAddRewardDialog() = 0;
        // The picture-set chooser in its game mode, marking the set in use.
        virtual void OpenImageSet(int texturePackIndex) = 0;
        virtual services::AdManager* Ads() = 0;
        // A gain rising from a booster's count badge.
        virtual void ShowBoosterGain(const engine::Node& badge, std::string text) = 0;
    };

    struct Parts {
        engine::Context& context;
        LevelSession& session;
        const GameSceneNodes& nodes;
        MatchEffects& effects;
        LevelBombs& bombs;
        LevelDeal& deal;
        TileSelection& selection;
        const LevelFeedback& feedback;
        BoosterLessons& lessons;
        ui::PanelGameController& bar;
        Host& host;
    };
    explicit LevelBoosters(Parts parts);

    // The settings record with the stocks, once the scene has it.
    void SetSettings(GameSettings* settings) { settings_ = settings; }

    // A tap on the bar's button of a booster kind: that booster's action.
    void OnButtonClicked(int kind);
    void OnButtonHintClicked();
    void OnButtonShuffleClicked();
    void OnButtonDefuseClicked();
    void OnButtonChangeImageClicked();
    void OnAddRewardWatchVideoClicked();
    void OnAddRewardFinished(bool success);
    void OnAddRewardCloseClicked();
    // The chooser's answer in game mode: a set index, or -1 when it was closed.
    void OnTexturePackSelected(int packIndex, const TexturePackDataList& packs);

    // Every frame: a board without a connectable pair points at the shuffle button.
    void Step();
    // The bar shows the stocks.
    void UpdateBottomUI();
    // The hint effects go.
    void HideHint();
    // The hint effects move with a board whose view has turned.
    void FollowBoardView();
    // The pair the hint shows now, by cell index, or none.
    std::optional<std::pair<int, int>> ShownHint() const;

    int workingAddRewardKind = 1001;

  private:
    // The level takes booster actions only while it is being played.
    bool Playing() const;
    // Runs the action on the board as it will be: after a reshuffle that waits for its
    // frame, and only if the level is still being played then.
    void WhenSettled(std::function<void()> action);
    void OpenAddReward(int kind);
    void ShowHint();
    void Shuffle();
    void Defuse();
    void ShowHintAt(engine::Node* effect, const board::Cell& cell, engine::Vec3 at);
    engine::Task AsyncHideHint();
    void PulseShuffle(bool on);
    int* StockOf(int kind);
    void Save();

    engine::Context& context_;
    LevelSession& session_;
    const GameSceneNodes& nodes_;
    MatchEffects& effects_;
    LevelBombs& bombs_;
    LevelDeal& deal_;
    TileSelection& selection_;
    const LevelFeedback& feedback_;
    BoosterLessons& lessons_;
    ui::PanelGameController& bar_;
    Host& host_;
    GameSettings* settings_ = nullptr;
    engine::TaskHandle hideHint_;
    std::optional<std::pair<int, int>> hint_;
    // The shuffle button pulses because the board is stuck (not for a lesson).
    bool stuckPulse_ = false;
};

}  // namespace zunder
