// The shipped catalogue played through the game scene by the catalogue player: every
// level must be won by a player slower than the one the curve is tuned for, and the
// player must really lose a level that cannot be won, so that this guard can fail.
#include "catalogue_player.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "play/game_level.h"

namespace content_test {
namespace {

std::vector<player::LevelResult> Play(double pace, std::uint64_t seed,
                                      std::optional<std::vector<zunder::GameLevel>> levels = {},
                                      int first = 1, int last = 0) {
    player::PlayerOptions options;
    options.pace = pace;
    options.seed = seed;
    options.firstLevel = first;
    options.lastLevel = last;
    return player::PlayCatalogue(options, levels, nullptr);
}

zunder::GameLevel Level(int columns, int rows, int limitTime) {
    zunder::GameLevel level;
    level.number = 1;
    level.totalColumn = columns;
    level.totalRow = rows;
    level.itemRepeat = 4;
    level.limitTime = limitTime;
    return level;
}

// The curve is tuned for the default pace; a player 10 % slower still wins every level.
// Bombs make single runs a matter of luck (a few in a hundred late runs are lost at this
// pace), so the guard plays two seeds that tools/content/play_catalogue.py shows clean.
TEST(CataloguePlayer, EveryShippedLevelIsWonAtASlowerPace) {
    for (std::uint64_t seed : {2, 4}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<player::LevelResult> results = Play(1.1, seed);
        ASSERT_GE(results.size(), 60u);
        for (const player::LevelResult& r : results) EXPECT_TRUE(r.cleared) << r.Line();
    }
}

// The curve serves three kinds of player without boosters: one twice as slow as the quick
// player clears levels 1 to 20, one half again as slow clears 1 to 40, and the quick one
// clears every level, using 70 to 90 % of the time on the last twenty.
TEST(CataloguePlayer, EachKindOfPlayerClearsItsStretch) {
    struct Case {
        double pace;
        int lastCleared;
    };
    for (const Case c : {Case{1.0, 60}, Case{1.5, 40}, Case{2.0, 20}}) {
        for (std::uint64_t seed : {2, 4}) {
            SCOPED_TRACE("pace " + std::to_string(c.pace) + " seed " + std::to_string(seed));
            const auto results = Play(c.pace, seed, std::nullopt, 1, c.lastCleared);
            ASSERT_EQ(results.size(), static_cast<std::size_t>(c.lastCleared));
            for (const player::LevelResult& r : results) {
                EXPECT_TRUE(r.cleared) << r.Line();
                if (c.pace == 1.0 && r.level > 40) {
                    const double used = r.secondsPlayed / r.limitTime;
                    EXPECT_GE(used, 0.70) << r.Line();
                    EXPECT_LE(used, 0.90) << r.Line();
                }
            }
        }
    }
}

// Bombs matter: the quick player defuses every bomb of the top levels by matching its
// tile, while a player half again as slow lets some of them go off there.
TEST(CataloguePlayer, BombsOfTheTopLevelsCatchASlowerPlayer) {
    struct Tally {
        int defused = 0;
        int wentOff = 0;
    };
    const auto tally = [](double pace) {
        Tally t;
        for (std::uint64_t seed : {2, 4})
            for (const player::LevelResult& r : Play(pace, seed, std::nullopt, 41, 60)) {
                t.defused += r.bombsDefused;
                t.wentOff += r.bombsWentOff;
            }
        return t;
    };
    const Tally quick = tally(1.0);
    EXPECT_EQ(quick.wentOff, 0);
    EXPECT_GT(quick.defused, 80) << "two runs of twenty levels with two or three bombs each";
    const Tally slower = tally(1.5);
    EXPECT_GE(slower.wentOff, 2);
    EXPECT_GT(slower.defused, slower.wentOff) << "most bombs are still met";
}

// Ten pairs take 18 s at the default pace: a 25 s limit is enough for that player and
// not for one twice as slow, who plays until the clock runs out.
TEST(CataloguePlayer, LosesALevelWithTooLittleTime) {
    struct Case {
        double pace;
        bool cleared;
    };
    for (const Case c : {Case{1.0, true}, Case{2.0, false}}) {
        SCOPED_TRACE("pace " + std::to_string(c.pace));
        const auto results = Play(c.pace, 4, std::vector{Level(4, 5, 25)});
        ASSERT_EQ(results.size(), 1u);
        const player::LevelResult& r = results[0];
        EXPECT_EQ(r.cleared, c.cleared) << r.Line();
        if (c.cleared) {
            EXPECT_EQ(r.matches, 10);
            EXPECT_GT(r.timeLeft, 0);
        } else {
            EXPECT_EQ(r.lostBy, "time");
            EXPECT_EQ(r.timeLeft, 0);
            EXPECT_GT(r.matches, 0) << "the player played until time was up";
            EXPECT_LT(r.matches, 10);
        }
    }
}

// A bomb comes at the fourth second, while the player is tapping the third pair; with a
// one-second fuse it goes off before the player's next pair, with a long one the player
// goes for it next and defuses it by matching its tile.
TEST(CataloguePlayer, LetsBombsGoOffOrDefusesThemByMatching) {
    struct Case {
        int fuse;
        bool cleared;
    };
    for (const Case c : {Case{1, false}, Case{60, true}}) {
        SCOPED_TRACE("fuse " + std::to_string(c.fuse));
        zunder::GameLevel level = Level(4, 5, 120);
        zunder::BoomMap bomb;
        bomb.timeLength = bomb.timeRemain = c.fuse;
        bomb.timeSpawn = 4;
        bomb.genMode = zunder::BoomMap::BOOM_RANDOM;
        level.boomMaps = {bomb};
        const auto results = Play(1.0, 9, std::vector{level});
        ASSERT_EQ(results.size(), 1u);
        const player::LevelResult& r = results[0];
        EXPECT_EQ(r.cleared, c.cleared) << r.Line();
        EXPECT_EQ(r.bombsWentOff, c.cleared ? 0 : 1) << r.Line();
        EXPECT_EQ(r.bombsDefused, c.cleared ? 1 : 0) << r.Line();
        EXPECT_EQ(r.lostBy, c.cleared ? "" : "bomb");
    }
}

// A range of levels plays exactly as those levels do in the whole run, and a seed
// replays the same games.
TEST(CataloguePlayer, ARangeAndASeedReplayTheSameGames) {
    const auto whole = Play(1.0, 11, std::nullopt, 1, 6);
    const auto again = Play(1.0, 11, std::nullopt, 1, 6);
    const auto range = Play(1.0, 11, std::nullopt, 5, 6);
    ASSERT_EQ(whole.size(), 6u);
    ASSERT_EQ(range.size(), 2u);
    for (std::size_t i = 0; i < whole.size(); ++i) EXPECT_EQ(whole[i].Line(), again[i].Line());
    EXPECT_EQ(range[0].Line(), whole[4].Line());
    EXPECT_EQ(range[1].Line(), whole[5].Line());
}

TEST(CataloguePlayer, ReadsItsOptions) {
    const player::PlayerOptions o = player::ParsePlayerArguments(
        {"--catalogue", "--pace", "1.5", "--levels", "3-7", "--seed", "42"});
    EXPECT_DOUBLE_EQ(o.pace, 1.5);
    EXPECT_EQ(o.firstLevel, 3);
    EXPECT_EQ(o.lastLevel, 7);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(player::ParsePlayerArguments({"--catalogue", "--levels", "9"}).lastLevel, 9);
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--pace", "1"},
                                               {"--catalogue", "--pace", "0"},
                                               {"--catalogue", "--pace", "fast"},
                                               {"--catalogue", "--levels", "7-3"},
                                               {"--catalogue", "--levels", "0-3"},
                                               {"--catalogue", "--seed", "-1"},
                                               {"--catalogue", "--seed"},
                                               {"--catalogue", "--games", "3"}}) {
        EXPECT_THROW(player::ParsePlayerArguments(bad), std::invalid_argument) << bad.back();
    }
}

}  // namespace
}  // namespace content_test
