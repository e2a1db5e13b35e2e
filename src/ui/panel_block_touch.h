#pragma once

#include "engine/scene/node_ref.h"

namespace engine {
class Node;
}

namespace ui {

// A clear full-screen layer that swallows every tap while a dialog is up, so nothing
// reaches the board or the game bar behind it. It sits in front of the game panels and
// behind the dialogs.
class PanelBlockTouch {
  public:
    explicit PanelBlockTouch(engine::Node& canvas);

    void Show();
    void Hide();
    bool IsShown() const;
    engine::Node* node() const { return node_.get(); }

  private:
    engine::NodeRef node_;
};

}  // namespace ui
