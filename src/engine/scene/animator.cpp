#include "engine/scene/animator.h"

#include <vector>

namespace engine {

void Animator::RunPending(Node& node) {
    if (pending_.empty()) return;
    // An animation may set further triggers; those wait for the next frame.
    const std::vector<std::string> due = std::move(pending_);
    pending_.clear();
    for (const auto& name : due) {
        auto it = animations_.find(name);
        if (it != animations_.end() && it->second) {
            auto animation = it->second;
            animation(node);
        }
    }
}

}  // namespace engine
