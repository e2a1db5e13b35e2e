#include "ui/layout_builder.h"

#include "engine/scene/node.h"
#include "engine/ui/elements.h"

namespace ui {

void LayoutBuilder::Place(engine::Node& node, const LayoutPlacement& p) {
    engine::RectTransform* rect = node.rect();
    if (!rect) return;
    if (p.stretch) {
        rect->Stretch();
        rect->SetSizeDelta({-p.size.x, -p.size.y});
        rect->SetAnchoredPosition(p.place);
        return;
    }
    rect->SetAnchors(p.anchor, p.anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition(p.place);
    rect->SetSizeDelta(p.size);
}

engine::Node& LayoutBuilder::BuildOne(engine::Node& parent, const LayoutElement& e,
                                      Arrangement arrangement) {
    const LayoutPlacement& p = e.PlacementIn(arrangement);
    engine::Node* made = nullptr;
    if (e.kind == "label") {
        made =
            &engine::AddLabelElement(parent, e.name, p.place, p.size, e.text, e.fontSize, e.color);
        if (e.outline.a > 0) made->label()->SetOutline(e.outline);
    } else if (e.kind == "image" || e.kind == "button") {
        made = &engine::AddImageElement(parent, e.name, p.place, p.size, e.color);
        if (!e.picture.empty() && pictures_) made->image()->SetTexture(pictures_(e.picture));
        made->image()->SetRaycastTarget(e.raycast);
        if (e.kind == "button") made->AddButton();
    } else {
        made = &engine::AddElement(parent, e.name, p.place, p.size);
    }
    Place(*made, p);
    built_.push_back({*made, &e});
    for (const LayoutElement& child : e.children) BuildOne(*made, child, arrangement);
    made->SetActive(e.active);
    return *made;
}

engine::Node& LayoutBuilder::Build(engine::Node& parent, const LayoutElement& element,
                                   Arrangement arrangement) {
    return BuildOne(parent, element, arrangement);
}

void LayoutBuilder::Arrange(Arrangement arrangement) {
    for (const Built& b : built_)
        if (engine::Node* node = b.node.get()) Place(*node, b.element->PlacementIn(arrangement));
}

}  // namespace ui
