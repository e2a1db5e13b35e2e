#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "play/level_end_panels.h"
#include "play/level_play_fixture.h"
#include "rewards/panel_open_chest_controller.h"
#include "rewards/star_controller.h"

// A level played to its end: the stars, the chest and what follows, with the videos of
// the chest finished by hand.
class LevelEndTest : public LevelStatesTest {
  protected:
    rewards::PanelOpenChestController& chest() { return scene().levelEnd().chest(); }
    zunder::PanelGrandFinishedController& grandFinished() {
        return scene().levelEnd().grandFinished();
    }
    int StarCollected() { return controller().session().starCollected; }
    int StarCounter() { return controller().session().starCounter; }
    std::string StarLabel() { return scene().nodes().lbStar->label()->text(); }
    static int Count(const std::vector<std::string>& sounds, const std::string& name) {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }
    // The catalogue's first levels as a row of two tiles each.
    void Catalogue(int levels) {
        auto& list = controller().session().catalogue.gameLevels;
        list.clear();
        for (int i = 0; i < levels; ++i) {
            zunder::GameLevel level = Level(2, 1, 2);
            level.number = i + 1;
            list.push_back(level);
        }
    }
    // Deals the level at an index of a catalogue of two-tile levels and wins it.
    void WinLevel(int index, int levels) {
        DealDrawn({"AA"});
        Catalogue(levels);
        controller().session().currentGameIndex = index;
        TapCell(0, 0);
        TapCell(1, 0);
    }
    // Plays until the condition holds, at most `seconds`; false when it never did.
    template <typename F>
    bool PlayUntil(F condition, double seconds = 10) {
        for (double t = 0; t < seconds; t += kStep) {
            if (condition()) return true;
            Frames(1, kStep);
        }
        return condition();
    }
    bool ChestWaiting() { return chest().IsShown() && Shown(chest().btnCollectStar); }
    // The video behind one of the chest's double buttons, watched to the end or not.
    void WatchChestVideo(const engine::NodeRef& button, bool toTheEnd) {
        cached->FinishCaching();
        TapElement(button);
        if (toTheEnd) cached->ReportCompleted();
        cached->ReportDismissed();
        Frames(1, kStep);
    }
    std::string ToastText() {
        engine::Node& toasts = *scene().nodes().panelToastParent;
        if (toasts.ChildCount() == 0) return {};
        const engine::Node* label = toasts.Child(toasts.ChildCount() - 1)->Find("lbToast");
        return label ? label->label()->text() : std::string();
    }
    bool Enabled(const engine::NodeRef& button) { return button->button()->interactable(); }
};
