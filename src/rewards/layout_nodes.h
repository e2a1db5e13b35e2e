#pragma once

#include <string_view>

namespace engine {
class Node;
}

namespace rewards {

// The node at a path of names under parent, as the panel's layout built it. A layout that
// lacks it still gives the controller one to bind (a picture, a label and a button in one,
// unseen), and the log names the layout and the path.
engine::Node& LayoutNode(engine::Node& parent, std::string_view path, std::string_view layout);

}  // namespace rewards
