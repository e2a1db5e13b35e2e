/*
 * Plays many random games to their end and checks the field after each event.
 * ParseSimulatorArguments turns the command line into options; Simulate seeds the generator once,
 * then for each game draws a setup, deals, and alternates matches and reshuffles until no tiles
 * are left. CheckField and a ConnectionOracle taken before each match judge the states and paths,
 * and the findings are gathered in a SimulatorSummary. All draws come from the shared board::Util
 * generator, so adding, dropping or reordering one changes the games a seed gives.
 */
#include "simulator.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "board/deal_keys.h"
#include "board/play_field.h"
#include "board/random_source.h"
#include "board/tile_go.h"
#include "connection_oracle.h"

namespace board_tools {

namespace {

using nlohmann::ordered_json;

// The whole text must be the number: "12x" stops before the end and fails, and so do an empty
// text, a leading space or a plus sign. Values too large for long long are reported in the same
// way.
long long ParseInteger(const std::string& flag, const std::string& text, long long lo,
                       long long hi) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < lo || value > hi) {
        throw std::invalid_argument(flag + " needs a whole number from " + std::to_string(lo) +
                                    " to " + std::to_string(hi) + ", got \"" + text + "\"");
    }
    return value;
}

struct GameSetup {
    int shift, columns, rows, repeat;
};

// Values fixed by an option take no draw, so the same seed gives different games with and without
// it.
GameSetup DrawSetup(const SimulatorOptions& o) {
    static constexpr int kRepeats[] = {2, 4, 6};
    GameSetup s{};
    s.shift = o.shift ? *o.shift : board::Util::Next(9);
    s.repeat = o.repeat ? *o.repeat : kRepeats[board::Util::Next(3)];
    // Draws again until the cell count is even, since tiles come in pairs. With both sides fixed
    // nothing changes between rounds, so their product must already be even;
    // ParseSimulatorArguments sees to that.
    do {
        s.columns = o.columns ? *o.columns : 2 + board::Util::Next(11);
        s.rows = o.rows ? *o.rows : 2 + board::Util::Next(19);
    } while ((s.columns * s.rows) % 2 != 0);
    return s;
}

ordered_json Keys(const board::Board& board) {
    ordered_json keys = ordered_json::array();
    for (int i = 0; i < board.CellCount(); ++i) {
        const board::Cell& cell = board.GetCellAt(i);
        keys.push_back(cell.tile ? cell.tile->key : -1);
    }
    return keys;
}

ordered_json Index(const board::PairMatches& pairs) {
    ordered_json index = ordered_json::array();
    for (const board::PairMatch& p : pairs) {
        // Writes -1 for a cell that is not set, so that a faulty entry can still be traced.
        index.push_back(
            {p.minCell ? p.minCell->CellIndex : -1, p.maxCell ? p.maxCell->CellIndex : -1});
    }
    return index;
}

// Takes whole pairs of equal keys off the deal, each with the given chance.
void RemovePairs(std::vector<int>& keys, double share) {
    std::map<int, std::vector<size_t>> cellsOfKey;
    for (size_t i = 0; i < keys.size(); ++i) cellsOfKey[keys[i]].push_back(i);
    // The chance is kept in thousandths: a share of 0.25 gives 250, and draws from 0 to 249 remove
    // the pair.
    const int threshold = static_cast<int>(share * 1000);
    for (const auto& [key, cells] : cellsOfKey) {
        // Steps through a key's cells two at a time. Removing both or neither keeps the count of
        // each key even; a last cell without a partner stays.
        for (size_t j = 0; j + 1 < cells.size(); j += 2) {
            if (board::Util::Next(1000) < threshold) {
                keys[cells[j]] = -1;
                keys[cells[j + 1]] = -1;
            }
        }
    }
}

// The same cells hold tiles and the same keys remain, in any arrangement.
bool SameCellsAndKeys(const ordered_json& before, const ordered_json& after) {
    std::vector<int> keysBefore;
    std::vector<int> keysAfter;
    for (size_t i = 0; i < before.size(); ++i) {
        // Compares occupancy place by place, while the sorted lists below compare the keys
        // regardless of place. Both arrays must have the same length.
        if ((before[i] == -1) != (after[i] == -1)) return false;
        keysBefore.push_back(before[i]);
        keysAfter.push_back(after[i]);
    }
    std::sort(keysBefore.begin(), keysBefore.end());
    std::sort(keysAfter.begin(), keysAfter.end());
    return keysBefore == keysAfter;
}

}  // namespace

// Holds the totals only; the text of the first fault and the two ByCheck counts have to be read
// from the summary itself.
std::string SimulatorSummary::Line() const {
    return "games=" + std::to_string(games) + " matches=" + std::to_string(matches) +
           " reshuffles=" + std::to_string(reshuffles) +
           " max_reshuffle_attempts=" + std::to_string(maxReshuffleAttempts) +
           " inexact_states=" + std::to_string(inexactStates);
}

// Options come as a flag followed by its value, in any order, and a repeated flag takes its last
// value.
SimulatorOptions ParseSimulatorArguments(const std::vector<std::string>& arguments) {
    SimulatorOptions options;
    bool haveGames = false;
    bool haveSeed = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        if (i + 1 >= arguments.size()) throw std::invalid_argument(flag + " needs a value");
        const std::string& value = arguments[++i];
        if (flag == "--games") {
            options.games = ParseInteger(flag, value, 0, 1'000'000'000);
            haveGames = true;
        } else if (flag == "--seed") {
            // The number is read as signed, so seeds stop at the largest long long although the
            // field is unsigned.
            options.seed = static_cast<std::uint64_t>(
                ParseInteger(flag, value, 0, std::numeric_limits<long long>::max()));
            haveSeed = true;
        } else if (flag == "--shift") {
            options.shift = static_cast<int>(ParseInteger(flag, value, 0, 8));
        } else if (flag == "--columns") {
            // The other side is at least 2, so 499 is the longest that can stay under 1000 cells:
            // 499 x 2 is 998.
            options.columns = static_cast<int>(ParseInteger(flag, value, 2, 499));
        } else if (flag == "--rows") {
            options.rows = static_cast<int>(ParseInteger(flag, value, 2, 499));
        } else if (flag == "--repeat") {
            options.repeat = static_cast<int>(ParseInteger(flag, value, 1, 998));
        } else if (flag == "--trace") {
            options.tracePath = value;
        } else {
            throw std::invalid_argument("unknown option " + flag);
        }
    }
    if (!haveGames || !haveSeed) throw std::invalid_argument("--games and --seed are required");
    if (options.columns && options.rows) {
        const int cells = *options.columns * *options.rows;
        if (cells % 2 != 0) throw std::invalid_argument("the board needs an even number of cells");
        if (cells >= 1000) throw std::invalid_argument("the board needs fewer than 1000 cells");
    }
    // A side left open counts with the largest value DrawSetup can give it, 12 columns or 20 rows.
    // So 49 columns alone pass with 980 cells, and 50 are refused with 1000.
    const int largest = options.columns.value_or(12) * options.rows.value_or(20);
    if (largest >= 1000) throw std::invalid_argument("the board needs fewer than 1000 cells");
    return options;
}

SimulatorSummary Simulate(const SimulatorOptions& options, std::ostream* trace) {
    SimulatorSummary summary;
    board::Util::Seed(options.seed);
    for (long long game = 0; game < options.games; ++game) {
        const GameSetup setup = DrawSetup(options);
        board::PlayField field;
        std::vector<int> keys = board::DealKeys(setup.columns, setup.rows, setup.repeat);
        // Removing pairs leaves holes, so the keys go through Arrange; a full deal goes through
        // Deal.
        if (options.removedPairShare > 0) {
            RemovePairs(keys, options.removedPairShare);
            field.Arrange(setup.columns, setup.rows, keys);
        } else {
            field.Deal(setup.columns, setup.rows, keys);
        }
        int step = 0;
        bool stepFaulty = false;
        // Keeps the text of the first fault in the whole run, and marks the current step until
        // record has counted it.
        auto fault = [&](const std::string& what) {
            if (summary.firstFault.empty()) {
                summary.firstFault =
                    "game " + std::to_string(game) + " step " + std::to_string(step) + ": " + what;
            }
            stepFaulty = true;
        };
        // Closes a step: checks the field, counts the state once however many faults it has,
        // writes a trace line if asked, and moves the step number on. A fault found by the caller
        // must therefore be reported before this call.
        auto record = [&](const char* event, const ordered_json* move, const ordered_json* path) {
            const std::vector<std::string> faults = CheckField(field);
            if (!faults.empty()) fault(faults.front());
            if (stepFaulty) ++summary.inexactStates;
            stepFaulty = false;
            if (trace) {
                ordered_json line;
                line["game"] = game;
                line["step"] = step;
                line["columns"] = setup.columns;
                line["rows"] = setup.rows;
                line["shift"] = setup.shift;
                line["event"] = event;
                if (move) line["move"] = *move;
                if (path) line["path"] = *path;
                line["keys"] = Keys(field.gameBoard());
                line["index"] = Index(field.pairMatches);
                *trace << line.dump() << '\n';
            }
            ++step;
        };
        record("deal", nullptr, nullptr);
        while (!field.objectKeyIndexes.empty()) {
            // Tiles remain but none can be connected. After the reshuffle the loop starts over, so
            // a pair is picked only from a list that is not empty.
            if (field.pairMatches.empty()) {
                const ordered_json keysBefore = Keys(field.gameBoard());
                const board::ReshuffleResult r = field.RerandomTilesOnNoMatchFound();
                ++summary.reshuffles;
                summary.maxReshuffleAttempts = std::max(summary.maxReshuffleAttempts, r.attempts);
                if (!SameCellsAndKeys(keysBefore, Keys(field.gameBoard()))) {
                    fault("the reshuffle changed the occupied cells or the keys");
                }
                record("reshuffle", nullptr, nullptr);
                continue;
            }
            const board::PairMatch& pick = field.pairMatches[static_cast<size_t>(
                board::Util::Next(static_cast<int>(field.pairMatches.size())))];
            // Either cell may come first, so that paths are tried from both ends.
            const bool minFirst = board::Util::Next(2) == 0;
            board::Cell& start = minFirst ? *pick.minCell : *pick.maxCell;
            board::Cell& end = minFirst ? *pick.maxCell : *pick.minCell;
            const ordered_json move = {start.CellIndex, end.CellIndex};
            // The oracle and the two indexes are taken before Match, which changes the board and
            // the pair list; the path has to be judged against the tiles as they stood then.
            const ConnectionOracle before(field.gameBoard());
            const int from = start.CellIndex;
            const int to = end.CellIndex;
            const board::MatchOutcome outcome = field.Match(start, end, setup.shift);
            ordered_json path = ordered_json::array();
            if (outcome.path) {
                for (const board::Vector2I& p : outcome.path->GridPoints) {
                    path.push_back({p.column, p.row});
                }
            }
            ++summary.matches;
            summary.appendedByCheck += outcome.appendedByCheck;
            summary.droppedByCheck += outcome.droppedByCheck;
            // A refused match or a missing path is reported as a fault as well, under the same
            // text.
            const bool pathValid = outcome.accepted && outcome.path &&
                                   before.ValidPath(from, to, outcome.path->GridPoints);
            if (!pathValid) fault("the drawn path is not valid");
            record("match", &move, &path);
        }
        ++summary.games;
    }
    return summary;
}

}  // namespace board_tools
