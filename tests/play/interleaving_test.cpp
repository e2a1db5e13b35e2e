#include <gtest/gtest.h>

#include "interleaving_driver.h"

namespace {

// A short run of the seeded random player over the headless game; the long run is the
// interleave tool's (tools/interleave).
TEST(Interleaving, ASeededPlayerBreaksNoInvariantOfTheGame) {
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        InterleavingDriver driver(seed);
        driver.Run(300);
        const InterleavingDriver::Figures& f = driver.figures();
        EXPECT_EQ(f.failures, 0) << "seed " << seed << ": " << testing::PrintToString(f.examples);
    }
}

}  // namespace
