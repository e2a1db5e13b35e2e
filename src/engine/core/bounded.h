#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

// Counters the player earns never wrap: a sum is held inside [lo, hi].
constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b, std::int32_t lo = INT32_MIN,
                                     std::int32_t hi = INT32_MAX) {
    const std::int64_t sum = std::clamp<std::int64_t>(
        static_cast<std::int64_t>(a) + std::clamp<std::int64_t>(b, INT32_MIN, INT32_MAX), lo, hi);
    return static_cast<std::int32_t>(sum);
}

// A count read from a file or the store, held to what the game can show and use.
constexpr std::int32_t ClampCount(std::int64_t value, std::int32_t lo, std::int32_t hi) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, lo, hi));
}

}  // namespace engine
