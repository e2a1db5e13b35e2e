#pragma once

#include <functional>
#include <map>
#include <memory>

#include "engine/app/scene.h"

namespace engine {

// The game's scenes by index: 0 start-up, 1 tutorial, 2 game.
class SceneRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Scene>()>;

    void Register(int index, Factory factory) { factories_[index] = std::move(factory); }
    bool Has(int index) const { return factories_.contains(index); }
    // Null for an index nobody registered.
    std::unique_ptr<Scene> Create(int index) const {
        auto it = factories_.find(index);
        return it == factories_.end() ? nullptr : it->second();
    }

  private:
    std::map<int, Factory> factories_;
};

}  // namespace engine
