#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/node_ref.h"

namespace engine {

class Node;

// The nodes of the running scene under one root, with the engine's standard
// nodes: "Main Camera", "BackgroundCamera" (drawn first, sees the background
// layer) and "Canvas" (the UI, 720 x 1280 canvas units).
class SceneTree {
  public:
    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    Node& root() { return *root_; }
    const Node& root() const { return *root_; }
    Node& mainCamera() { return *mainCamera_; }
    Node& backgroundCamera() { return *backgroundCamera_; }
    Node& canvas() { return *canvas_; }
    const Node& canvas() const { return *canvas_; }

    Node* Find(std::string_view path);
    // A deep copy of the template placed last under parent.
    Node& Instantiate(const Node& templateNode, Node& parent);

    // Throws every node away and sets up the standard nodes again.
    void Reset(float canvasWidth = 720, float canvasHeight = 1280);

    // Per-frame step: starts and updates behaviours of active nodes, then
    // starts pending named animations.
    void Update(double deltaSeconds);
    // Moves particles on real time; returns whether any are still alive.
    bool StepEffects(double deltaSeconds);
    void BroadcastPause(bool paused);
    // Removes nodes marked with Destroy (end of the frame).
    void FlushDestroyed();

  private:
    std::unique_ptr<Node> root_;
    NodeRef mainCamera_, backgroundCamera_, canvas_;
};

}  // namespace engine
