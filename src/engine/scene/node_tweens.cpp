#include "engine/scene/node_tweens.h"

namespace engine {

// The step callbacks capture the node by pointer: the tween is owned by the
// node and never steps after it died.

TweenHandle TweenWorldPosition(Tweens& tweens, Node& node, Vec3 target, double seconds, Ease ease,
                               std::function<void()> onDone) {
    Node* n = &node;
    return tweens.Vector(
        node, node.WorldPosition(), target, seconds, ease, [n](Vec3 p) { n->SetWorldPosition(p); },
        std::move(onDone));
}

TweenHandle TweenLocalPosition(Tweens& tweens, Node& node, Vec3 target, double seconds, Ease ease,
                               std::function<void()> onDone) {
    Node* n = &node;
    return tweens.Vector(
        node, node.localPosition(), target, seconds, ease, [n](Vec3 p) { n->SetLocalPosition(p); },
        std::move(onDone));
}

TweenHandle TweenScale(Tweens& tweens, Node& node, Vec3 target, double seconds, Ease ease,
                       std::function<void()> onDone) {
    Node* n = &node;
    return tweens.Vector(
        node, node.localScale(), target, seconds, ease, [n](Vec3 s) { n->SetLocalScale(s); },
        std::move(onDone));
}

TweenHandle TweenAnchoredPosition(Tweens& tweens, Node& node, Vec2 target, double seconds,
                                  Ease ease, std::function<void()> onDone) {
    Node* n = &node;
    const Vec2 from = node.AddRect().anchoredPosition();
    return tweens.Vector(
        node, {from.x, from.y, 0}, {target.x, target.y, 0}, seconds, ease,
        [n](Vec3 p) {
            n->rect()->SetAnchoredPosition({p.x, p.y});
        },
        std::move(onDone));
}

TweenHandle TweenGroupAlpha(Tweens& tweens, Node& node, float target, double seconds, Ease ease,
                            std::function<void()> onDone) {
    Node* n = &node;
    return tweens.Float(
        node, node.AddCanvasGroup().alpha(), target, seconds, ease,
        [n](float a) { n->canvasGroup()->SetAlpha(a); }, std::move(onDone));
}

}  // namespace engine
