#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace board {

// The board's source of randomness: deal, reshuffle, bombs and tutorial draw from it (the
// lucky wheel keeps its own, so a spin never changes a seeded deal).
class Util {
  public:
    static std::mt19937_64 rng;

    // Restarts the sequence; tools and tests seed it to replay a game.
    static void Seed(std::uint64_t seed) { rng.seed(seed); }

    // A uniform integer from 0 to count - 1 (0 for a count below 2).
    static int Next(int count);

    // Fisher-Yates from the end of the list.
    template <typename T>
    static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = Next(n);
            --n;
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
    }
};

// 0 ... totalIndex - 1 in random order.
std::vector<int> RandomIndex(int totalIndex);

}  // namespace board
