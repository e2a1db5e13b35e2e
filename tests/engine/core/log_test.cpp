/*
 * Checks that lines written on different threads end up in one shared list, and that they are kept
 * even while quiet is on.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <thread>

TEST(Log, KeepsLinesFromEveryThread) {
    engine::Log::Clear();
    engine::Log::SetQuiet(true);
    std::thread other([] { engine::Log::Write("from another thread"); });
    other.join();
    engine::Log::Write("OOPS THERE IS NO PATH!!!");
    EXPECT_TRUE(engine::Log::Contains("another thread"));
    EXPECT_TRUE(engine::Log::Contains("NO PATH"));
    EXPECT_EQ(engine::Log::Lines().size(), 2u);
    // The setting is shared by the whole process, so it is put back for tests that run later.
    engine::Log::SetQuiet(false);
}
