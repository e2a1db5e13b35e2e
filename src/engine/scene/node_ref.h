#pragma once

#include <memory>

namespace engine {

class Node;

// A handle to a node that knows when the node died: get() is null afterwards.
// Cheap to copy; controllers keep these for the nodes they look up at start.
class NodeRef {
  public:
    NodeRef() = default;
    NodeRef(Node* node);
    NodeRef(Node& node) : NodeRef(&node) {}

    Node* get() const { return life_.expired() ? nullptr : node_; }
    explicit operator bool() const { return get() != nullptr; }
    Node* operator->() const { return get(); }
    Node& operator*() const { return *get(); }
    friend bool operator==(const NodeRef& l, const NodeRef& r) { return l.get() == r.get(); }

  private:
    Node* node_ = nullptr;
    std::weak_ptr<const bool> life_;
};

}  // namespace engine
