// zunder-interleave [STEPS [SEEDS [FIRST]]]: the seeded random player's long run (100000
// steps over seeds 1 to 10 unless told; seeds FIRST on, to follow one), with its figures: steps,
// frames, wins, restarts, the invariant failures by kind with the first few in full, and the time
// it took.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "interleaving_driver.h"

int main(int argc, char** argv) {
    const long steps = argc > 1 ? std::atol(argv[1]) : 100000;
    const long seeds = argc > 2 ? std::atol(argv[2]) : 10;
    const long first = argc > 3 ? std::atol(argv[3]) : 1;
    if (steps <= 0 || seeds <= 0) {
        std::fprintf(stderr, "usage: zunder-interleave [STEPS [SEEDS [FIRST]]]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    InterleavingDriver::Figures total;
    for (long i = 0; i < seeds; ++i) {
        InterleavingDriver driver(static_cast<std::uint64_t>(first + i));
        driver.Run(steps / seeds + (i < steps % seeds ? 1 : 0));
        const InterleavingDriver::Figures& f = driver.figures();
        total.steps += f.steps;
        total.frames += f.frames;
        total.wins += f.wins;
        total.restarts += f.restarts;
        total.failures += f.failures;
        for (const auto& [kind, count] : f.byKind) total.byKind[kind] += count;
        for (const std::string& example : f.examples)
            if (total.examples.size() < 20) total.examples.push_back(example);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("steps %ld, seeds %ld, frames %ld, levels won %ld, restarts %ld\n", total.steps,
                seeds, total.frames, total.wins, total.restarts);
    std::printf("invariant failures %ld\n", total.failures);
    for (const auto& [kind, count] : total.byKind) std::printf("  %6ld  %s\n", count, kind.c_str());
    for (const std::string& example : total.examples) std::printf("  %s\n", example.c_str());
    std::printf("time %.1f s\n", seconds);
    return total.failures == 0 ? 0 : 1;
}
