#include "board/random_source.h"

#include <chrono>
#include <numeric>

namespace board {

std::mt19937_64 Util::rng{
    static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())};

int Util::Next(int count) {
    if (count < 2) return 0;
    // Rejection keeps every value equally likely; the standard distributions differ
    // between library versions, and seeded games must replay the same everywhere.
    const auto range = static_cast<std::uint64_t>(count);
    const std::uint64_t limit = rng.max() - rng.max() % range;
    std::uint64_t draw = rng();
    while (draw >= limit) draw = rng();
    return static_cast<int>(draw % range);
}

std::vector<int> RandomIndex(int totalIndex) {
    std::vector<int> order(static_cast<size_t>(std::max(totalIndex, 0)));
    std::iota(order.begin(), order.end(), 0);
    Util::Shuffle(order);
    return order;
}

}  // namespace board
