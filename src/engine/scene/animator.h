#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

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

    // Setting a trigger that is already pending moves it last.
    void SetTrigger(const std::string& name) {
        ResetTrigger(name);
        pending_.push_back(name);
    }
    void ResetTrigger(const std::string& name) { std::erase(pending_, name); }
    bool IsPending(const std::string& name) const {
        return std::find(pending_.begin(), pending_.end(), name) != pending_.end();
    }
    void Play(const std::string& name) { SetTrigger(name); }

    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const {
        auto it = bools_.find(name);
        return it != bools_.end() && it->second;
    }

    // Starts every pending animation that has a registration, in the order
    // the triggers were set, so the last one asked for has the last word;
    // unknown names are dropped.
    void RunPending(Node& node);

  private:
    std::map<std::string, Animation> animations_;
    std::vector<std::string> pending_;
    std::map<std::string, bool> bools_;
};

}  // namespace engine
