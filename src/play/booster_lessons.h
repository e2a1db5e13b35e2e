#pragma once

#include "engine/core/owner.h"
#include "engine/scene/node_ref.h"
#include "engine/text/translation.h"
#include "engine/time/scheduler.h"
#include "engine/time/task.h"

namespace engine {
class Context;
}

namespace ui {
class PanelGameController;
class UIButton;
}  // namespace ui

namespace zunder {

struct LevelSession;

// The first four levels each introduce one booster: the level waits, the bar shows only
// what has been taught, and an arrow points at the new button until it is pressed. Once a
// lesson is done (a stored key), its level arranges the bar and starts at once.
class BoosterLessons : public engine::Owner {
  public:
    static constexpr const char* BOMB_CARD_TEXT =
        engine::TextId("Match this tile before its bomb goes off");
    static constexpr double LESSON_DELAY = 0.25;
    // The bomb lesson lets the level run until its bomb is on the board, then lets it tick
    // under a card that points at its tile, and only then teaches defuse.
    static constexpr double BOMB_LESSON_DELAY = 2.0;
    static constexpr double BOMB_CARD_SECONDS = 5.0;

    BoosterLessons(engine::Context& context, LevelSession& session, ui::PanelGameController& bar,
                   engine::NodeRef btnPause);

    // A level was dealt or restored: its lesson, or the bar of its level and play at once.
    void ShowBoosterTut(int levelIndex);
    // When the lesson of this booster kind waits, completes it: the level plays, the bar
    // takes its taught buttons, and the key is stored. True when it did.
    bool CompleteIfWaiting(int kind);
    // A lesson waits for its button.
    bool Waiting() const;
    // The level is being left: a lesson under way is dropped.
    void Stop();

  private:
    engine::Task AsyncShowBoosterTut(int levelIndex);
    void ArrangeBar(int levelIndex);
    void ShowPause(bool shown);
    void Halt();
    // Points at the kind's button with its lesson's card.
    void Explain(int kind);
    engine::Task AsyncBombCard();
    // The tile of the bomb placed first, or null.
    engine::Node* FirstBombTile() const;

    engine::Context& context_;
    LevelSession& session_;
    ui::PanelGameController& bar_;
    engine::NodeRef btnPause_;
    engine::TaskHandle sequence_;
    int waitingKind_ = 0;
};

}  // namespace zunder
