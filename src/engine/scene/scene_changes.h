#pragma once

#include <atomic>
#include <utility>

namespace engine {

// One flag for "the picture on screen may differ from the last drawn frame".
// Every setter of a node or component raises it; the frame loop draws only
// when it is up, so an unchanging screen costs no drawing.
class SceneChanges {
  public:
    static void Mark() { changed_.store(true, std::memory_order_relaxed); }
    static bool Pending() { return changed_.load(std::memory_order_relaxed); }
    // Returns whether anything changed since the last call and lowers the flag.
    static bool Take() { return changed_.exchange(false, std::memory_order_relaxed); }
    // Stores value in field, raising the flag only when it differs, so code
    // that sets the same value every frame costs no redraw.
    template <class T, class U>
    static void Assign(T& field, U&& value) {
        if (field == value) return;
        field = std::forward<U>(value);
        Mark();
    }

  private:
    static inline std::atomic<bool> changed_{true};
};

}  // namespace engine
