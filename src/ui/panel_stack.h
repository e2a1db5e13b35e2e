#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/node_ref.h"

namespace engine {
class Node;
}

namespace ui {

// Every panel and dialog that can stand in front of the board, known once when the scene
// is built, and which of them show now, back to front as they are drawn. A panel shows
// while its node is active in the canvas, from the first frame of its spring-in until it
// has gone. Input goes only to the front-most shown panel that takes input; the state
// dump's list of panels, the level's halting check, Escape and Tab all read this one
// stack.
class PanelStack {
  public:
    struct Kind {
        // The level may not run while the panel shows.
        bool haltsLevel = true;
        // Taps and keys go to the panel (and nothing behind it) while it is in front.
        bool takesInput = true;
        // A layer of dialogs rather than a panel of its own (the touch blocker): it halts
        // and swallows input like one, but the list of panels leaves it out.
        bool backdrop = false;
    };
    // The panel's node now, or null while it has none (a panel built when it opens).
    using Finder = std::function<engine::Node*()>;

    struct Shown {
        const std::string* name;
        engine::Node* node;
        Kind kind;
    };

    void Add(std::string name, engine::NodeRef panel, Kind kind);
    void Add(std::string name, Finder find, Kind kind);

    // The panels that show now, back to front.
    std::vector<Shown> ShownPanels() const;
    // Their names, without backdrops.
    std::vector<std::string> Names() const;
    bool IsShown(const std::string& name) const;
    // Whether a panel that halts the level shows.
    bool Halting() const;
    // The node of the front-most shown panel that takes input, or null when none shows.
    engine::Node* InputPanel() const;

  private:
    struct Entry {
        std::string name;
        Finder find;
        Kind kind;
    };
    std::vector<Entry> entries_;
};

}  // namespace ui
