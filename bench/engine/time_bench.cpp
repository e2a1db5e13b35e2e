// Per-frame cost of the timing machinery with many sequences and tweens alive,
// as on a full board where every tile moves at once.
#include <benchmark/benchmark.h>

#include "engine/time/main_thread_queue.h"
#include "engine/time/scheduler.h"
#include "engine/time/tweens.h"

namespace {

// Never finishes, so every started copy is due again on each tick and the benchmark's load stays
// constant.
engine::Task EveryFrame() {
    for (;;) co_await engine::nextFrame();
}

// At 1/60 per tick this wait would take 6e10 ticks, so no copy wakes during a run and only the
// cost of waiting is measured.
engine::Task Sleeping() {
    co_await engine::wait(1e9);
}

void SchedulerTickResumingAll(benchmark::State& state) {
    engine::Scheduler scheduler;
    engine::Owner owner;
    for (int i = 0; i < state.range(0); ++i) scheduler.Start(owner, EveryFrame());
    for (auto _ : state) scheduler.Tick(1.0 / 60);
    // Counts one item per sequence and tick, which makes the rates for different sequence counts
    // comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SchedulerTickResumingAll)->Arg(16)->Arg(256)->Arg(4096);

void SchedulerTickAllWaiting(benchmark::State& state) {
    engine::Scheduler scheduler;
    engine::Owner owner;
    for (int i = 0; i < state.range(0); ++i) scheduler.Start(owner, Sleeping());
    for (auto _ : state) scheduler.Tick(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SchedulerTickAllWaiting)->Arg(256)->Arg(4096);

void TweensStepVector(benchmark::State& state) {
    engine::Tweens tweens;
    engine::Owner owner;
    engine::Vec3 sink;
    for (int i = 0; i < state.range(0); ++i) {
        // Repeating keeps the tweens alive: with a length of 1 they would otherwise end after
        // about 60 steps and leave later iterations little to do. The callbacks write to `sink`,
        // which must outlive the stepping.
        tweens.Vector(owner, {0, 0, 0}, {1, 2, 3}, 1, engine::Ease::OutQuad,
                      [&sink](engine::Vec3 v) { sink = v; }, {}, {.repeat = true});
    }
    for (auto _ : state) {
        tweens.Step(1.0 / 60);
        benchmark::DoNotOptimize(sink);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TweensStepVector)->Arg(16)->Arg(256)->Arg(4096);

void QueuePostAndRun(benchmark::State& state) {
    engine::MainThreadQueue queue;
    int ran = 0;
    for (auto _ : state) {
        // Everything posted is run within the same iteration, so the queue does not grow from one
        // iteration to the next.
        for (int i = 0; i < state.range(0); ++i) queue.Post([&ran] { ++ran; });
        queue.RunAll();
    }
    benchmark::DoNotOptimize(ran);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(QueuePostAndRun)->Arg(64);

}  // namespace
