/*
 * Works out where UI elements lie, what a tap hits and how far a scroll view may move. Sizes and
 * frames are computed afresh from the node tree on each call: a query about one element recurses
 * up to its root, while hit-testing goes down from the root and hands each child the frame of its
 * parent. Scrolling and the search for reachable buttons build on both, so a changed position
 * counts from the next query on.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace engine {

namespace {

bool IsElement(const Node* node) {
    // A node without a rect ends the upward walk, so SizeOf and FrameOf treat its child as a root.
    return node && node->rect();
}

Vec2 PivotOf(const Node& n) {
    return n.rect() ? n.rect()->pivot() : Vec2{0.5f, 0.5f};
}

Transform2D RootFrame(const Node& root) {
    const Vec2 size = Canvas::SizeOf(root);
    const Vec2 pivot = PivotOf(root);
    const Vec2 offset = root.rect() ? root.rect()->anchoredPosition() : Vec2{};
    const Vec3 s = root.localScale();
    // The frame's origin is the pivot: a 1000 by 600 root with a centred pivot and no offset gets
    // (500, 300), which puts its lower-left corner at (0, 0) when it is neither scaled nor
    // rotated.
    return Transform2D::Make({pivot.x * size.x + offset.x, pivot.y * size.y + offset.y},
                             root.rotation(), {s.x, s.y});
}

// A scroll view catches presses between its rows, so a drag can start there.
bool Catches(const Node& n) {
    // Whether a button is interactable is not asked, so a disabled one still stops taps from
    // reaching what lies behind it.
    return (n.image() && n.image()->raycastTarget()) || (n.label() && n.label()->raycastTarget()) ||
           n.button() || (n.scrollView() && n.scrollView()->enabled());
}

Node* HitTestIn(Node& node, const Transform2D& frame, Vec2 point) {
    if (!node.activeSelf()) return nullptr;
    if (node.canvasGroup() && !node.canvasGroup()->blocksRaycasts()) return nullptr;
    const Vec2 size = Canvas::SizeOf(node);
    const Vec2 pivot = PivotOf(node);
    // Taken into the element's own coordinates, the point can be tested against a plain rectangle
    // even when the element is rotated.
    const bool inside = Canvas::LocalRect(node).Contains(frame.Inverse().Apply(point));
    if (node.scrollView() && !inside) return nullptr;  // its content is cut off there
    const auto& children = node.children();
    // The last child is in front, so it is asked first, and the node itself only after all its
    // children. Outside a scroll view, a child that sticks out of its parent can still be hit
    // there.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Node& child = **it;
        if (Node* hit = HitTestIn(child, Canvas::ChildFrame(frame, size, pivot, child), point))
            return hit;
    }
    return Catches(node) && inside ? &node : nullptr;
}

}  // namespace

Vec2 Canvas::SizeOf(const Node& element) {
    if (!element.rect()) return {};
    if (!IsElement(element.parent())) return element.rect()->sizeDelta();
    return element.rect()->SizeIn(SizeOf(*element.parent()));
}

Transform2D Canvas::ChildFrame(const Transform2D& parentFrame, Vec2 parentSize, Vec2 parentPivot,
                               const Node& child, const Vec2* scale) {
    const Vec3 own = child.localScale();
    const Vec2 s = scale ? *scale : Vec2{own.x, own.y};
    Vec2 pivotPos{child.localPosition().x, child.localPosition().y};
    if (const RectTransform* r = child.rect()) {
        const Vec2 aMin = r->anchorMin(), aMax = r->anchorMax(), p = r->pivot();
        // The anchor is the point between the two anchor corners at the child's pivot fraction. In
        // a parent 400 wide with pivot 0.5, anchors 0 and 1 and a child pivot of 0.25 give (0.25 -
        // 0.5) * 400 = -100, to which the anchored position is added.
        const Vec2 anchor{aMin.x + (aMax.x - aMin.x) * p.x, aMin.y + (aMax.y - aMin.y) * p.y};
        pivotPos = {(anchor.x - parentPivot.x) * parentSize.x + r->anchoredPosition().x,
                    (anchor.y - parentPivot.y) * parentSize.y + r->anchoredPosition().y};
    }
    return parentFrame * Transform2D::Make(pivotPos, child.rotation(), {s.x, s.y});
}

Transform2D Canvas::FrameOf(const Node& element) {
    const Node* parent = element.parent();
    if (!IsElement(parent)) return RootFrame(element);
    return ChildFrame(FrameOf(*parent), SizeOf(*parent), PivotOf(*parent), element);
}

Rect Canvas::LocalRect(const Node& element) {
    const Vec2 size = SizeOf(element), pivot = PivotOf(element);
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect Canvas::BoundsInCanvas(const Node& element) {
    const Transform2D f = FrameOf(element);
    const Rect r = LocalRect(element);
    // Rotation can make any corner the outermost, so all four are compared: a 200 by 100 element
    // turned by 90 degrees has bounds of 100 by 200.
    const Vec2 corners[] = {f.Apply({r.x, r.y}), f.Apply({r.x + r.w, r.y}),
                            f.Apply({r.x, r.y + r.h}), f.Apply({r.x + r.w, r.y + r.h})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 Canvas::PivotInCanvas(const Node& element) {
    return FrameOf(element).Apply({0, 0});
}

Vec2 Canvas::LocalPosition(const Node& element) {
    const Node* parent = element.parent();
    if (!IsElement(parent)) return PivotInCanvas(element);
    // An identity parent frame leaves only the child's own placement, hence a result in the
    // parent's units.
    const Transform2D f = ChildFrame(Transform2D{}, SizeOf(*parent), PivotOf(*parent), element);
    return f.Apply({0, 0});
}

float Canvas::GroupAlpha(const Node& element) {
    float alpha = 1;
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
    for (const Node* n = &element; n; n = n->parent())
        if (n->canvasGroup()) alpha *= n->canvasGroup()->alpha();
    return alpha;
}

bool Canvas::BlocksRaycasts(const Node& element) {
    for (const Node* n = &element; n; n = n->parent())
        if (n->canvasGroup() && !n->canvasGroup()->blocksRaycasts()) return false;
    return true;
}

bool Canvas::Pressable(const Node& element) {
    if (!element.button() || !element.button()->interactable() || !element.ActiveInHierarchy())
        return false;
    for (const Node* n = &element; n; n = n->parent())
        if (n->canvasGroup() && !n->canvasGroup()->interactable()) return false;
    return true;
}

Node* Canvas::HitTest(Node& canvasRoot, Vec2 canvasPoint) {
    // HitTestIn checks activeSelf from here downwards, so inactive ancestors must be caught first.
    // The point is read in the root's frame, which ignores any parent.
    if (!canvasRoot.ActiveInHierarchy()) return nullptr;
    return HitTestIn(canvasRoot, RootFrame(canvasRoot), canvasPoint);
}

Node* Canvas::ScrollViewFor(Node* element) {
    for (Node* n = element; IsElement(n); n = n->parent())
        if (n->scrollView() && n->scrollView()->enabled()) return n;
    return nullptr;
}

void Canvas::ScrollBy(Node& scrollView, Vec2 delta) {
    const ScrollView* view = scrollView.scrollView();
    Node* content = view ? view->content().get() : nullptr;
    if (!content || !content->rect()) return;
    const Vec2 scale = FrameOf(*content).Scale();
    // The steps below divide by the scale.
    if (scale.x == 0 || scale.y == 0) return;
    const Vec2 step{view->horizontal() ? delta.x : 0, view->vertical() ? delta.y : 0};
    RectTransform& r = *content->rect();
    Vec2 at = r.anchoredPosition();
    at = {at.x + step.x / scale.x, at.y + step.y / scale.y};
    r.SetAnchoredPosition(at);
    // Measured after the move, so the fix is the overshoot. With a view from 0 to 100 and content
    // 300 high whose top has come down to 50, fix.y is 50.
    const Rect v = BoundsInCanvas(scrollView), c = BoundsInCanvas(*content);
    Vec2 fix;
    if (c.h <= v.h || c.y + c.h < v.y + v.h)
        fix.y = (v.y + v.h) - (c.y + c.h);  // top edge down to the view's top
    else if (c.y > v.y)
        fix.y = v.y - c.y;  // bottom edge up to the view's bottom
    if (c.w <= v.w || c.x > v.x)
        fix.x = v.x - c.x;
    else if (c.x + c.w < v.x + v.w)
        fix.x = (v.x + v.w) - (c.x + c.w);
    // An axis that does not scroll keeps its position, even where the content does not line up
    // with the view.
    if (!view->vertical()) fix.y = 0;
    if (!view->horizontal()) fix.x = 0;
    r.SetAnchoredPosition({at.x + fix.x / scale.x, at.y + fix.y / scale.y});
}

Node* Canvas::ButtonFor(Node* element) {
    for (Node* n = element; IsElement(n); n = n->parent())
        if (n->button()) return n;
    return nullptr;
}

namespace {

void CollectButtons(Node& node, Node& root, std::vector<Node*>& out) {
    if (!node.activeSelf()) return;
    if (node.canvasGroup() && !node.canvasGroup()->blocksRaycasts()) return;
    // HitTest ignores alpha, so faded-out buttons are dropped here.
    if (node.button() && Canvas::Pressable(node) && Canvas::GroupAlpha(node) > 0) {
        const Rect r = Canvas::BoundsInCanvas(node);
        // The hit may be the button's caption, so ButtonFor leads it back to the button before the
        // comparison.
        if (Canvas::ButtonFor(Canvas::HitTest(root, {r.x + r.w / 2, r.y + r.h / 2})) == &node)
            out.push_back(&node);
    }
    for (const auto& child : node.children()) CollectButtons(*child, root, out);
}

}  // namespace

std::vector<Node*> Canvas::ReachableButtons(Node& canvasRoot) {
    std::vector<Node*> out;
    CollectButtons(canvasRoot, canvasRoot, out);
    return out;
}

}  // namespace engine
