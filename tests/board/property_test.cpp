// Many seeded games over every rule and many sizes, each state checked against the plain
// oracle: the index holds exactly the connectable pairs, no key twice, drawn paths valid,
// neighbour bits exact, and a reshuffle keeps the occupied cells.
#include <gtest/gtest.h>

#include "simulator.h"

namespace {

struct PropertyCase {
    const char* name;
    board_tools::SimulatorOptions options;
};

board_tools::SimulatorOptions Games(long long games, std::uint64_t seed, double removed = 0) {
    board_tools::SimulatorOptions o;
    o.games = games;
    o.seed = seed;
    o.removedPairShare = removed;
    return o;
}

board_tools::SimulatorOptions Sized(board_tools::SimulatorOptions o, int shift, int columns,
                                    int rows, int repeat) {
    o.shift = shift;
    o.columns = columns;
    o.rows = rows;
    o.repeat = repeat;
    return o;
}

const PropertyCase kCases[] = {
    {"fresh deals of every size and rule", Games(600, 1)},
    {"boards with empty cells anywhere", Games(600, 2, 0.3)},
    {"sparse boards", Games(300, 3, 0.7)},
    {"largest board, pairs only", Sized(Games(20, 4), 5, 12, 20, 2)},
    {"largest board, six of a kind, holes", Sized(Games(20, 5, 0.2), 8, 12, 20, 6)},
    {"smallest board", Sized(Games(200, 6), 1, 2, 2, 2)},
};

class PropertyGames : public testing::TestWithParam<PropertyCase> {};

TEST_P(PropertyGames, EveryStateIsExact) {
    const board_tools::SimulatorSummary summary =
        board_tools::Simulate(GetParam().options, nullptr);
    EXPECT_EQ(summary.games, GetParam().options.games);
    EXPECT_GT(summary.matches, 0);
    EXPECT_EQ(summary.inexactStates, 0) << summary.firstFault;
    // The index rules, with exact bits, the complete search and every emptied cell looked
    // at, find every new pair themselves; the final check only ever drops closed ways.
    EXPECT_EQ(summary.appendedByCheck, 0);
}

INSTANTIATE_TEST_SUITE_P(Games, PropertyGames, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PropertyCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

}  // namespace
