/*
 * Runs the per-frame work over one tree of nodes. Update and BroadcastPause gather the behaviours
 * first and call them afterwards, while StepEffects works during the walk itself. Nodes marked by
 * Destroy stay in the tree until FlushDestroyed, so that call belongs after the frame's other
 * steps.
 */
#include "engine/scene/scene_tree.h"

#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/node.h"

namespace engine {

namespace {

// An inactive node cuts off its whole subtree.
template <class F>
void ForEachActive(Node& node, const F& visit) {
    if (!node.activeSelf()) return;
    visit(node);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) ForEachActive(*node.Child(i), visit);
}

// The weak pointer only tells whether the behaviour still exists; it does not keep it alive.
struct LiveBehaviour {
    Behaviour* behaviour;
    std::weak_ptr<const bool> life;
};

// What the update step visits, gathered in one walk before any of it runs,
// so behaviours may change the tree freely.
struct UpdateList {
    std::vector<LiveBehaviour> behaviours;
    std::vector<NodeRef> animated;
};

UpdateList Collect(Node& root) {
    UpdateList out;
    ForEachActive(root, [&](Node& n) {
        for (const auto& b : n.behaviours()) out.behaviours.push_back({b.get(), b->lifetime()});
        if (n.animator()) out.animated.emplace_back(n);
    });
    return out;
}

// The index moves on only when a child stays, because detaching shortens the list: with A, B, C
// and B marked, i stays 1 and C is next. The returned unique_ptr is discarded, which deletes the
// child with its subtree.
void SweepDestroyed(Node& node) {
    auto& children = node.children();
    for (std::size_t i = 0; i < children.size();) {
        if (children[i]->destroyed()) {
            children[i]->DetachFromParent();
        } else {
            SweepDestroyed(*children[i]);
            ++i;
        }
    }
}

}  // namespace

SceneTree::SceneTree() {
    Reset();
}

SceneTree::~SceneTree() = default;

Node* SceneTree::Find(std::string_view path) {
    return root_->Find(path);
}

Node& SceneTree::Instantiate(const Node& templateNode, Node& parent) {
    return parent.AddChild(templateNode.Clone());
}

void SceneTree::Reset(float canvasWidth, float canvasHeight) {
    // Replacing the root deletes the old tree, so raw pointers into it dangle while NodeRef
    // handles turn null.
    root_ = std::make_unique<Node>("root");
    Node& main = root_->CreateChild("Main Camera");
    main.SetLocalPosition({0, 0, -10});
    Camera& mainCam = main.AddCamera();
    // kLayerBackground is 1, so the bit is 2: this camera sees all layers but that one, the other
    // camera only that one. Clearing is off here because the background camera, at depth -1, draws
    // first.
    mainCam.cullingMask = ~(1u << kLayerBackground);
    mainCam.clear = false;
    Node& back = root_->CreateChild("BackgroundCamera");
    back.SetLocalPosition({0, 0, -10});
    Camera& backCam = back.AddCamera();
    backCam.depth = -1;
    backCam.cullingMask = 1u << kLayerBackground;
    Node& canvas = root_->CreateChild("Canvas");
    RectTransform& rect = canvas.AddRect();
    rect.SetSizeDelta({canvasWidth, canvasHeight});
    mainCamera_ = main;
    backgroundCamera_ = back;
    canvas_ = canvas;
    SceneChanges::Mark();
}

void SceneTree::Update(double deltaSeconds) {
    UpdateList list = Collect(*root_);
    // Only life is checked, so a node switched off by an earlier behaviour still gets this update,
    // and one added now waits for the next.
    for (auto& [b, life] : list.behaviours) {
        if (life.expired()) continue;
        if (!b->started_) {
            // Raised before the call so Start runs once; life is checked again because Start may
            // delete its own node.
            b->started_ = true;
            b->Start();
            if (life.expired()) continue;
        }
        b->Update(deltaSeconds);
    }
    // Nodes an update just switched on start their animations next frame.
    for (auto& ref : list.animated)
        if (Node* n = ref.get(); n && n->ActiveInHierarchy()) n->animator()->RunPending(*n);
}

bool SceneTree::StepEffects(double deltaSeconds) {
    bool alive = false;
    ForEachActive(*root_, [&](Node& n) {
        // The const overload is used because the other one marks the scene changed, which would
        // force a redraw for idle emitters.
        const ParticleSystem* view = std::as_const(n).particles();
        if (!view || !view->IsAlive()) return;
        n.particles()->Step(deltaSeconds, n.WorldPosition());
        alive = alive || view->IsAlive();
    });
    return alive;
}

void SceneTree::BroadcastPause(bool paused) {
    // Binding to a member of the temporary keeps the whole list alive through the loop.
    for (auto& [b, life] : Collect(*root_).behaviours)
        if (!life.expired()) b->OnApplicationPause(paused);
}

void SceneTree::FlushDestroyed() {
    if (!Node::AnyDestroyPending()) return;
    // Lowered before the sweep, so a mark made by a destructor during it survives for the next
    // flush.
    Node::ClearDestroyPending();
    SweepDestroyed(*root_);
}

}  // namespace engine
