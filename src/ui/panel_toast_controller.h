#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/owner.h"
#include "engine/scene/node_ref.h"

namespace engine {
class Node;
class Scheduler;
}  // namespace engine

namespace ui {

class PanelArt;

// One-line messages over everything else. Each message gets its own toast made from the
// template; it shows its text for its time and then destroys itself, so several can be
// up at once, stacked so that none covers another.
class PanelToastController : public engine::Owner {
  public:
    // The name every toast's node carries.
    static constexpr std::string_view kToastName = "panelToast";

    PanelToastController(PanelArt& art, engine::Scheduler& scheduler);

    // A toast with `message` under `parent` (usually the calling controller's canvas
    // element) for `delay` seconds.
    void ShowToast(engine::Node& parent, std::string message, double delay);

    // The template every toast is copied from: a dark rounded bar with the label lbToast.
    const engine::Node& toastTemplate() const { return *template_; }

  private:
    PanelArt& art_;
    engine::Scheduler& scheduler_;
    // Holds the template, out of any scene.
    std::unique_ptr<engine::Node> shelf_;
    engine::NodeRef template_;
};

}  // namespace ui
