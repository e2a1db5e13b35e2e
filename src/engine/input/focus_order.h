#pragma once

#include <vector>

namespace engine {

class Node;

// The order the keyboard walks a panel's buttons in, and keeping the one it
// stands on in sight.
class FocusOrder {
  public:
    // The buttons of `visible` (those a tap reaches now) and, in the enabled
    // scroll views that show, every pressable button of their
    // content, also those scrolled out of sight; in reading order: rows from
    // the top, each left to right, a list's items where the list stands.
    // The lists are looked for under scope, or the whole canvas without one.
    static std::vector<Node*> Of(Node& canvasRoot, Node* scope, const std::vector<Node*>& visible);
    // Scrolls the lists the button is in until it shows whole (as far as the
    // list can scroll).
    static void ScrollIntoView(Node& button);
    // The scroll view the button is in, or null.
    static Node* ListOf(const Node& button);
};

}  // namespace engine
