#pragma once

#include <memory>

#include "engine/core/owner.h"

namespace engine {

// A lifetime that ends and begins again: a deal, a level, a panel while it shows. Timed
// sequences and tweens started with its owner stop when it ends, so none acts on a deal,
// level or panel that is gone.
class Scope {
  public:
    Scope() : owner_(std::make_unique<Owner>()) {}

    // The owner to start this scope's sequences and tweens with.
    const Owner& owner() const { return *owner_; }
    // Ends everything started so far; what starts next belongs to a fresh scope.
    void End() { owner_ = std::make_unique<Owner>(); }

  private:
    std::unique_ptr<Owner> owner_;
};

}  // namespace engine
