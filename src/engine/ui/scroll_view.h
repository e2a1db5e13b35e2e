#pragma once

#include "engine/scene/node_ref.h"
#include "engine/scene/scene_changes.h"

namespace engine {

// A window onto a larger content element: a drag inside it moves the
// content (instead of pressing what lies under the finger), the content
// stays within the window's edges, and whatever falls outside the window is
// neither drawn nor tapped.
class ScrollView {
  public:
    const NodeRef& content() const { return content_; }
    void SetContent(NodeRef content) { content_ = std::move(content); }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }

  private:
    NodeRef content_;
    bool enabled_ = true;
    bool vertical_ = true;
    bool horizontal_ = false;
};

}  // namespace engine
