// Speed of the board engine on the largest board, 12 x 20. Frame shares assume 60 Hz.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "board/deal_keys.h"
#include "board/path_search.h"
#include "board/play_field.h"
#include "board/random_source.h"
#include "board/tile_go.h"

namespace {

// The grid measured by every benchmark below: 12 x 20 gives 240 cells, so a completely full board
// holds 120 pairs.
constexpr int kColumns = 12;
constexpr int kRows = 20;
// One frame in microseconds, about 16667. A median of 500 us is therefore reported as 100 * 500 /
// 16667, or 3 % of a frame.
constexpr double kFrameMicros = 1e6 / 60.0;

using Clock = std::chrono::steady_clock;

// Plays a seeded game as the simulator does; calls `step` around every match.
template <typename Step>
void PlayGame(std::uint64_t seed, int repeat, int shift, Step step) {
    // Seeding comes before the deal, so the draws that follow repeat for the same seed.
    // BM_MatchBookkeeping depends on this: step n must be the same match in every replay.
    board::Util::Seed(seed);
    board::PlayField field;
    field.Deal(kColumns, kRows, board::DealKeys(kColumns, kRows, repeat));
    int index = 0;
    while (!field.objectKeyIndexes.empty()) {
        // Tiles remain but none can be matched. The reshuffle stays outside `step` and does not
        // advance `index`, so it is not timed and the indexes count matches without gaps.
        if (field.pairMatches.empty()) {
            field.RerandomTilesOnNoMatchFound();
            continue;
        }
        const board::PairMatch& pick = field.pairMatches[static_cast<size_t>(
            board::Util::Next(static_cast<int>(field.pairMatches.size())))];
        // The cells are bound here so that the callback needs nothing more from `pick`, which
        // refers into a list that belongs to the field being changed.
        board::Cell& a = *pick.minCell;
        board::Cell& b = *pick.maxCell;
        // `step` has to call the function it receives exactly once. Without the call no tiles
        // leave the board and the loop never gets nearer its end.
        step(index++, [&] { field.Match(a, b, shift); });
    }
}

// Takes its own copy because it sorts. The list must not be empty, as the median and the worst are
// read unconditionally. For an even count the upper middle value is used: with four values, the
// third smallest.
void SetFrameCounters(benchmark::State& state, std::vector<double> micros) {
    std::sort(micros.begin(), micros.end());
    const double median = micros[micros.size() / 2];
    const double worst = micros.back();
    state.counters["median_us"] = median;
    state.counters["worst_us"] = worst;
    state.counters["median_frame_%"] = 100.0 * median / kFrameMicros;
    state.counters["worst_frame_%"] = 100.0 * worst / kFrameMicros;
}

// One match's bookkeeping: every step of a game timed alone, the fastest of several
// replays of the same seeded game kept per step, so a preempted run does not count.
void BM_MatchBookkeeping(benchmark::State& state) {
    const int repeat = static_cast<int>(state.range(0));
    const int shift = static_cast<int>(state.range(1));
    std::vector<double> best;
    for (auto _ : state) {
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            // Marks where this seed's game starts in `best`. Replays of one seed are merged by
            // step, while games of different seeds stay separate samples: after a first game of
            // 110 steps, the second starts at 110.
            size_t offset = best.size();
            std::vector<double> game;
            for (int replay = 0; replay < 5; ++replay) {
                PlayGame(seed, repeat, shift, [&](int index, auto&& match) {
                    const auto t0 = Clock::now();
                    match();
                    const double us =
                        std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
                    const auto at = static_cast<size_t>(index);
                    // The first replay adds one slot per step. The filler 1e18 is larger than any
                    // real time, so the `min` below replaces it with the first measurement.
                    if (at >= game.size()) game.resize(at + 1, 1e18);
                    game[at] = std::min(game[at], us);
                });
            }
            best.resize(offset + game.size());
            std::copy(game.begin(), game.end(), best.begin() + static_cast<std::ptrdiff_t>(offset));
        }
    }
    SetFrameCounters(state, best);
}
// Two repeats times five shifts make ten runs. One iteration is enough because its body already
// plays 15 games, three seeds five times each. The results to read are the counters, since the
// framework's own time covers whole games, deals included.
BENCHMARK(BM_MatchBookkeeping)
    ->ArgNames({"repeat", "shift"})
    ->ArgsProduct({{2, 6}, {0, 1, 3, 5, 8}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Boards of the kind a game passes through, from full to nearly empty, and pairs of equal
// tiles on them.
struct SearchStates {
    // Held by pointer so that the fields stay in place while the vector grows. `pairs` points at
    // cells of these boards, so the fields must live as long as the pairs are used.
    std::vector<std::unique_ptr<board::PlayField>> fields;
    std::vector<std::pair<board::Cell*, board::Cell*>> pairs;
};

// Builds 40 boards for each fill percentage, in the order given, and lists the pairs of each board
// as it goes. The same seed and percentages give the same states.
SearchStates MakeStates(std::uint64_t seed, std::vector<int> fillPercents) {
    SearchStates states;
    board::Util::Seed(seed);
    for (int fill : fillPercents) {
        for (int n = 0; n < 40; ++n) {
            std::vector<int> keys = board::DealKeys(kColumns, kRows, 2 + 2 * board::Util::Next(3));
            std::vector<size_t> order(keys.size());
            for (size_t i = 0; i < order.size(); ++i) order[i] = i;
            // take whole pairs off until the board holds the wanted share of tiles
            for (int key = 10; key < 10 + kColumns * kRows; ++key) {
                // One draw per key decides whether a pair goes. With a fill of 75, draws 0 to 74
                // keep it and 75 to 99 remove it; a fill of 100 removes nothing.
                if (board::Util::Next(100) < fill) continue;
                int taken = 0;
                for (int& k : keys) {
                    // At most two tiles go per key, so an even count stays even and no tile is
                    // left without a partner: a key with six tiles keeps four.
                    if (k == key && taken < 2) {
                        k = -1;
                        ++taken;
                    }
                }
            }
            auto field = std::make_unique<board::PlayField>();
            field->Arrange(kColumns, kRows, keys);
            for (board::ObjectKeyIndex& e : field->objectKeyIndexes) {
                // Lists every unordered pair of one key's tiles once, whether or not a path joins
                // them: four tiles give six pairs. Failed searches are thus measured too.
                for (size_t j = 0; j < e.tiles.size(); ++j) {
                    for (size_t k = j + 1; k < e.tiles.size(); ++k) {
                        states.pairs.emplace_back(e.tiles[j]->cell, e.tiles[k]->cell);
                    }
                }
            }
            states.fields.push_back(std::move(field));
        }
    }
    return states;
}

// Finds the owner of a cell by address, which relies on each board keeping its cells in one block
// in index order. It scans the fields one by one, so callers resolve boards outside the timed
// code.
const board::Board& BoardOf(const board::Cell& cell, const SearchStates& states) {
    for (const auto& f : states.fields) {
        const board::Board& b = f->gameBoard();
        if (&cell >= &b.GetCellAt(0) && &cell <= &b.GetCellAt(b.CellCount() - 1)) return b;
    }
    return states.fields.front()->gameBoard();
}

void BM_PathSearchTypical(benchmark::State& state) {
    const SearchStates states = MakeStates(5, {100, 90, 75, 60, 45, 30, 15});
    std::vector<const board::Board*> boards;
    for (const auto& [a, b] : states.pairs) boards.push_back(&BoardOf(*a, states));
    size_t i = 0;
    for (auto _ : state) {
        // Each iteration searches the next pair and wraps at the end. Pairs are ordered from full
        // boards to sparse ones, so a run shorter than the list covers mainly the fuller boards.
        // Building the PathSearch is part of the time here.
        const auto& [a, b] = states.pairs[i];
        benchmark::DoNotOptimize(board::PathSearch(*boards[i]).ProcessPathForMatch(*a, *b));
        i = i + 1 == states.pairs.size() ? 0 : i + 1;
    }
    state.counters["pairs"] = static_cast<double>(states.pairs.size());
}
BENCHMARK(BM_PathSearchTypical);

// The slowest pair found over many boards of every fill, searched again and again.
void BM_PathSearchWorst(benchmark::State& state) {
    const SearchStates states = MakeStates(9, {95, 80, 65, 50, 35, 20, 10, 5});
    // Each pair's time is the fastest of three rounds, so a preempted round picks nothing.
    std::vector<double> pairNs(states.pairs.size(), 1e18);
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < states.pairs.size(); ++i) {
            const auto& [a, b] = states.pairs[i];
            const board::PathSearch search(BoardOf(*a, states));
            const auto t0 = Clock::now();
            // Twenty searches per reading make the clock's own cost small beside the work. The sum
            // is not divided, which is fine for ranking because every pair is measured the same
            // way.
            for (int r = 0; r < 20; ++r)
                benchmark::DoNotOptimize(search.ProcessPathForMatch(*a, *b));
            const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
            pairNs[i] = std::min(pairNs[i], ns);
        }
    }
    // Takes the largest of the per-pair minimums; the loop below then times this single pair, with
    // its PathSearch built beforehand.
    const size_t slowest =
        static_cast<size_t>(std::max_element(pairNs.begin(), pairNs.end()) - pairNs.begin());
    const auto& [a, b] = states.pairs[slowest];
    const board::PathSearch search(BoardOf(*a, states));
    for (auto _ : state) benchmark::DoNotOptimize(search.ProcessPathForMatch(*a, *b));
    state.counters["pairs_tried"] = static_cast<double>(states.pairs.size());
}
BENCHMARK(BM_PathSearchWorst);

void BM_Deal(benchmark::State& state) {
    board::Util::Seed(3);
    // The keys are drawn once, so every iteration deals the same ones. The field is reused, so
    // later iterations also pay for replacing the previous board.
    const std::vector<int> keys =
        board::DealKeys(kColumns, kRows, static_cast<int>(state.range(0)));
    board::PlayField field;
    for (auto _ : state) {
        field.Deal(kColumns, kRows, keys);
        benchmark::DoNotOptimize(field.pairMatches.data());
    }
}
BENCHMARK(BM_Deal)->ArgName("repeat")->Arg(2)->Arg(6)->Unit(benchmark::kMicrosecond);

// A reshuffle with this many tiles left, spread at random over the board.
void BM_Reshuffle(benchmark::State& state) {
    const int tilesLeft = static_cast<int>(state.range(0));
    board::Util::Seed(4);
    std::vector<int> keys(kColumns * kRows, -1);
    const std::vector<int> cells = board::RandomIndex(kColumns * kRows);
    // Consecutive entries of the random cell order share a key: i = 0 and 1 get 10, i = 2 and 3
    // get 11, and 200 tiles use keys 10 to 109. The count must be even for full pairs and at most
    // 240.
    for (int i = 0; i < tilesLeft; ++i)
        keys[static_cast<size_t>(cells[static_cast<size_t>(i)])] = 10 + i / 2;
    board::PlayField field;
    field.Arrange(kColumns, kRows, keys);
    // Keeps the highest number of attempts any single reshuffle needed. Each iteration reshuffles
    // the board the previous one left.
    int attempts = 0;
    for (auto _ : state)
        attempts = std::max(attempts, field.RerandomTilesOnNoMatchFound().attempts);
    state.counters["max_attempts"] = attempts;
}
BENCHMARK(BM_Reshuffle)->ArgName("tiles")->Arg(4)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
