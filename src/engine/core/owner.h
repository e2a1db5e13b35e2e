#pragma once

#include <memory>

namespace engine {

// Anything that owns timed sequences or tweens: a scene node, a controller.
// When the owner is destroyed its sequences and tweens stop before they could
// touch it. A copy is a new owner with a lifetime of its own.
class Owner {
  public:
    Owner() : alive_(std::make_shared<bool>(true)) {}
    Owner(const Owner&) : Owner() {}
    Owner& operator=(const Owner&) { return *this; }
    virtual ~Owner() = default;

    std::weak_ptr<const bool> lifetime() const { return alive_; }

  private:
    std::shared_ptr<bool> alive_;
};

}  // namespace engine
