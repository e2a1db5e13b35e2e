#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "play/game_level.h"

namespace player {

struct PlayerOptions {
    // Scales the time the player takes: 1 finds a pair in 1.2 s and taps each tile 0.3 s
    // later; 2 is a player half as quick.
    double pace = 1;
    // Level numbers, from 1; 0 as last means the catalogue's end.
    int firstLevel = 1;
    int lastLevel = 0;
    std::uint64_t seed = 1;
};

// How one level went.
struct LevelResult {
    int level = 0;  // the level's number
    int columns = 0;
    int rows = 0;
    int rule = 0;  // the shift rule
    int limitTime = 0;
    bool cleared = false;
    // Why a level was lost: "time", "bomb", or "stuck" when it neither ended nor let the
    // player go on (no pair and nothing to reshuffle it).
    std::string lostBy;
    int timeLeft = 0;
    double secondsPlayed = 0;
    int matches = 0;
    int reshuffles = 0;
    int bombsDefused = 0;
    int bombsWentOff = 0;
    // The deal held no pair that could be joined; only the shuffle booster would help.
    bool dealtWithoutPair = false;

    // One line of JSON.
    std::string Line() const;
};

struct CatalogueSummary {
    int levels = 0;
    int cleared = 0;
    int lostToTime = 0;
    int lostToBomb = 0;
    int stuck = 0;
    double pace = 1;
    std::uint64_t seed = 0;

    std::string Line() const;
};

// Parses the catalogue player's command line (--catalogue [--pace S] [--levels A-B]
// [--seed S]); throws std::invalid_argument with a message for the user.
PlayerOptions ParsePlayerArguments(const std::vector<std::string>& arguments);

// Plays levels of the catalogue one after the other as a player would: the game scene on
// the headless backend and the fake clock, started with the level as the player's current
// one, Play pressed, and every pair tapped on the board. `catalogue`, when given, stands in
// for the shipped one. Each level's line goes to `lines` as soon as it is played.
std::vector<LevelResult> PlayCatalogue(
    const PlayerOptions& options, const std::optional<std::vector<zunder::GameLevel>>& catalogue,
    std::ostream* lines);

CatalogueSummary Summarise(const PlayerOptions& options, const std::vector<LevelResult>& results);

}  // namespace player
