#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/transform2d.h"

namespace engine {

class Node;

// Layout and hit-testing of the UI canvas. Canvas units have their origin at
// the canvas's lower-left corner, y up; the root element spans the reference
// size. An element's frame maps its own coordinates (origin at its pivot) to
// canvas units.
class Canvas {
  public:
    // The frame of a canvas element, through its parents up to the root.
    static Transform2D FrameOf(const Node& element);
    // The frame of a child inside a parent whose frame and size are known.
    static Transform2D ChildFrame(const Transform2D& parentFrame, Vec2 parentSize, Vec2 parentPivot,
                                  const Node& child, const Vec2* scale = nullptr);
    // The element's size in canvas units (before scale).
    static Vec2 SizeOf(const Node& element);
    // The element's rectangle in its own coordinates.
    static Rect LocalRect(const Node& element);
    // The axis-aligned bounds of the element in canvas units.
    static Rect BoundsInCanvas(const Node& element);
    // The element's pivot in canvas units.
    static Vec2 PivotInCanvas(const Node& element);
    // The element's pivot relative to its parent's pivot, in the parent's
    // units (what a layout editor shows as the local position).
    static Vec2 LocalPosition(const Node& element);

    // Product of the alphas of the canvas groups above and at the element.
    static float GroupAlpha(const Node& element);
    // False when a canvas group at or above the element lets taps through.
    static bool BlocksRaycasts(const Node& element);
    // Active, interactable, and no group above switched interaction off.
    static bool Pressable(const Node& element);

    // The front-most element under the point that catches taps (an image,
    // a label marked so, a button or a scroll view), or null. Later siblings and children
    // are in front of earlier ones.
    static Node* HitTest(Node& canvasRoot, Vec2 canvasPoint);
    // The button that a tap on the element goes to: the element's own or its
    // nearest ancestor's.
    static Node* ButtonFor(Node* element);
    // The nearest enabled scroll view at or above the element, or null.
    static Node* ScrollViewFor(Node* element);
    // Moves a scroll view's content by a canvas-unit delta along its enabled
    // axes, then keeps the content within the view's edges (content smaller
    // than the view stays at its top or left edge).
    static void ScrollBy(Node& scrollView, Vec2 delta);
    // The buttons a tap could press now, in drawing order: active, pressable,
    // not faded out, and a tap on the centre reaches them rather than
    // something in front (so those of the front panel).
    static std::vector<Node*> ReachableButtons(Node& canvasRoot);
};

}  // namespace engine
