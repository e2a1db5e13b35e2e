#pragma once

#include "engine/core/owner.h"

namespace engine {

class Node;

// Game logic attached to a node: the engine calls Start once before the first
// Update, Update every frame while the node is active in the hierarchy, and
// OnApplicationPause when the application goes to or comes from the
// background. A behaviour dies with its node, and with it its sequences and
// tweens. Behaviours are not copied when a node is instantiated.
class Behaviour : public Owner {
  public:
    virtual void Start() {}
    virtual void Update(double /*deltaSeconds*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    Node& node() const { return *node_; }

  private:
    friend class Node;
    friend class SceneTree;
    Node* node_ = nullptr;
    bool started_ = false;
};

}  // namespace engine
