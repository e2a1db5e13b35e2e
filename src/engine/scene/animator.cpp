#include "engine/scene/animator.h"

#include <vector>

namespace engine {

void Animator::RunPending(Node& node) {
    if (pending_.empty()) return;
    // An animation may set further triggers; those wait for the next frame.
    std::vector<std::string> due(pending_.begin(), pending_.end());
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
