#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

namespace engine {

class Node;

// Named animations of a node. The scene content registers what each name
// does (usually starting tweens on the node); SetTrigger and Play ask for it,
// and the engine starts pending animations during the frame's update step.
class Animator {
  public:
    using Animation = std::function<void(Node&)>;

    void Add(const std::string& name, Animation animation) {
        animations_[name] = std::move(animation);
    }
    bool Has(const std::string& name) const { return animations_.contains(name); }

    void SetTrigger(const std::string& name) { pending_.insert(name); }
    void ResetTrigger(const std::string& name) { pending_.erase(name); }
    bool IsPending(const std::string& name) const { return pending_.contains(name); }
    void Play(const std::string& name) { SetTrigger(name); }

    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const {
        auto it = bools_.find(name);
        return it != bools_.end() && it->second;
    }

    // Starts every pending animation that has a registration; unknown names
    // are dropped.
    void RunPending(Node& node);

  private:
    std::map<std::string, Animation> animations_;
    std::set<std::string> pending_;
    std::map<std::string, bool> bools_;
};

}  // namespace engine
