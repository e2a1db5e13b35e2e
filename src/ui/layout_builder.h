#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/node_ref.h"
#include "ui/layout_element.h"

namespace engine {
class Node;
class Texture;
}  // namespace engine

namespace ui {

class PanelArt;

// Makes the nodes of layout element trees and moves them between the arrangements. The
// nodes carry the elements' names, so a controller finds each one by its path once.
class LayoutBuilder {
  public:
    using Pictures = std::function<std::shared_ptr<engine::Texture>(std::string_view)>;

    explicit LayoutBuilder(Pictures pictures) : pictures_(std::move(pictures)) {}
    // Builds the shell's kinds (cards, tones, glossy and round buttons) in its look;
    // without it they are plain images and labels.
    explicit LayoutBuilder(PanelArt& art);

    // The element and its children under parent, placed for the arrangement.
    engine::Node& Build(engine::Node& parent, const LayoutElement& element,
                        Arrangement arrangement = Arrangement::Portrait);

    // The set's element of that name under parent. A set that lacks it still gives an
    // element of that name, empty, and the log says so.
    engine::Node& Build(engine::Node& parent, const LayoutSet& layouts, std::string_view name,
                        Arrangement arrangement = Arrangement::Portrait);

    // The element's children under parent, which stands for the element itself (a panel
    // made in code whose contents are data).
    void BuildChildren(engine::Node& parent, const LayoutElement& element,
                       Arrangement arrangement = Arrangement::Portrait);

    // Moves every element built so far, and still there, to its place in the arrangement.
    void Arrange(Arrangement arrangement);

    // The element another layout names as "@root/path" ("@panelGame/bottomBar"), as built
    // here, or null; data points at an element instead of copying its numbers.
    engine::Node* Resolve(std::string_view reference) const;

    // What a controller needs of a node it looks up.
    enum class Need { Node, Button, Label, Image };
    // The node at path below root, as a controller looks it up once. A layout that lacks
    // it (or whose element there is not what is needed) still gives the controller one to
    // bind, unseen, and the log says which layout lacks what.
    static engine::NodeRef Require(engine::Node& root, std::string_view path,
                                   std::string_view layout, Need need = Need::Node);

    // Places a node as an element says, in one arrangement.
    static void Place(engine::Node& node, const LayoutPlacement& placement);

  private:
    struct Built {
        engine::NodeRef node;
        const LayoutElement* element;
    };

    engine::Node& BuildOne(engine::Node& parent, const LayoutElement& element,
                           Arrangement arrangement);

    Pictures pictures_;
    PanelArt* art_ = nullptr;
    std::vector<Built> built_;
    std::vector<engine::NodeRef> roots_;
};

}  // namespace ui
