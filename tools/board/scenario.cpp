/*
 * Turns a JSON board scenario into a played field and prints what happened as JSON. Parse guards
 * the text and its depth, Read checks the values and builds a Scenario, and RunScenario sets up
 * the field and plays the actions in order on that one board, so each action sees what the earlier
 * ones left. The small Json helpers turn paths, keys, neighbour bits and the pair index into
 * output. Problems in the input are reported by throwing ScenarioError.
 */
#include "scenario.h"

#include <algorithm>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

#include "board/path_search.h"
#include "board/play_field.h"
#include "board/random_source.h"
#include "board/tile_go.h"

namespace board_tools {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Reads a whole number within lo and hi, both included; the bounds must fit an int for the final
// cast, and hi must not be negative. Fractions such as 2.0 are refused, since JSON reads them as
// floating point.
int Integer(const json& value, const std::string& what, long long lo, long long hi) {
    if (!value.is_number_integer()) throw ScenarioError(what + " must be a whole number");
    long long v = 0;
    if (value.is_number_unsigned()) {
        const auto u = value.get<unsigned long long>();
        // Large unsigned values are compared before the cast. 18446744073709551615 would otherwise
        // turn into -1 and pass as the key of an empty cell.
        if (u > static_cast<unsigned long long>(hi)) {
            throw ScenarioError(what + " must be from " + std::to_string(lo) + " to " +
                                std::to_string(hi));
        }
        v = static_cast<long long>(u);
    } else {
        v = value.get<long long>();
    }
    if (v < lo || v > hi) {
        throw ScenarioError(what + " must be from " + std::to_string(lo) + " to " +
                            std::to_string(hi));
    }
    return static_cast<int>(v);
}

// Column first, then row, wherever a position is printed.
ordered_json Point(board::Vector2I p) {
    return ordered_json::array({p.column, p.row});
}

// The same four fields are written when there is no path, with an empty list and zero counts, so a
// reader need not test for missing ones.
ordered_json PathJson(const std::optional<board::PairPath>& path) {
    ordered_json out;
    out["found"] = path.has_value();
    ordered_json points = ordered_json::array();
    if (path) {
        for (const board::Vector2I& p : path->GridPoints) points.push_back(Point(p));
    }
    out["points"] = points;
    out["segmentPoints"] = path ? path->SegmentPoints.size() : 0;
    out["starPoints"] = path ? path->StarPoints.size() : 0;
    return out;
}

// Uses the same form as the input's "keys", row by row with -1 for an empty cell, so a printed
// board can be fed back as a scenario.
ordered_json KeysJson(const board::Board& board) {
    ordered_json keys = ordered_json::array();
    for (int i = 0; i < board.CellCount(); ++i) {
        const board::Cell& cell = board.GetCellAt(i);
        keys.push_back(cell.tile ? cell.tile->key : -1);
    }
    return keys;
}

ordered_json NeighboursJson(const board::Board& board) {
    ordered_json bits = ordered_json::array();
    for (int i = 0; i < board.CellCount(); ++i) bits.push_back(board.GetCellAt(i).Neighbour);
    return bits;
}

// Keeps the order of the field's list, so a change in that order shows in the output too. Both
// cells of each entry must be set.
ordered_json IndexJson(const board::PairMatches& pairs) {
    ordered_json index = ordered_json::array();
    for (const board::PairMatch& p : pairs) {
        ordered_json entry;
        entry["min"] = p.minCell->CellIndex;
        entry["max"] = p.maxCell->CellIndex;
        entry["pairKey"] = p.PairKey;
        entry["minFace"] = p.minFace;
        entry["maxFace"] = p.maxFace;
        index.push_back(entry);
    }
    return index;
}

// Every result lists the whole pair index, which grows with the square of the
// board: these bounds keep a scenario's output and running time in proportion
// (the game's largest level is 9 x 16).
constexpr int kMaxSide = 32;
// Tighter than the side limit alone: 32 x 12 makes 384 cells and passes, 32 x 13 makes 416 and is
// refused.
constexpr int kMaxCells = 400;
constexpr size_t kMaxActions = 1000;

// Path and Match use a and b as cell indexes, in the order given; Reshuffle uses only the seed.
struct Action {
    enum class Kind { Path, Match, Reshuffle } kind = Kind::Path;
    int a = 0;
    int b = 0;
    std::uint64_t seed = 0;
};

struct Scenario {
    int columns = 0;
    int rows = 0;
    std::vector<int> keys;
    bool dealt = false;
    int shift = 0;
    std::vector<Action> actions;
};

// Only checks that the indexes lie on the board. Whether the cells hold tiles depends on earlier
// actions and is left to the run.
std::pair<int, int> CellPair(const json& value, const std::string& what, int cells) {
    if (!value.is_array() || value.size() != 2) {
        throw ScenarioError(what + " must be an array of two cell indexes");
    }
    return {Integer(value[0], what + " cell", 0, cells - 1),
            Integer(value[1], what + " cell", 0, cells - 1)};
}

// Checked before anything runs, so that a malformed action prints no results.
Action ReadAction(const json& action, size_t i, int cells) {
    const std::string where = "action " + std::to_string(i);
    // Exactly one member is allowed, so an action cannot ask for two things and a misspelt extra
    // name is not passed over.
    if (!action.is_object() || action.size() != 1) {
        throw ScenarioError(where +
                            " must be an object with one of \"path\", \"match\", \"reshuffle\"");
    }
    Action out;
    if (action.contains("path") || action.contains("match")) {
        const bool path = action.contains("path");
        out.kind = path ? Action::Kind::Path : Action::Kind::Match;
        std::tie(out.a, out.b) = CellPair(action[path ? "path" : "match"],
                                          where + (path ? " \"path\"" : " \"match\""), cells);
    } else if (action.contains("reshuffle")) {
        const json& seed = action["reshuffle"];
        if (!seed.is_number_integer())
            throw ScenarioError(where + " \"reshuffle\" needs a whole-number seed");
        out.kind = Action::Kind::Reshuffle;
        // A negative seed is accepted and wraps into the unsigned range: -1 becomes
        // 18446744073709551615.
        out.seed = seed.is_number_unsigned() ? seed.get<std::uint64_t>()
                                             : static_cast<std::uint64_t>(seed.get<std::int64_t>());
    } else {
        throw ScenarioError(where + " must be one of \"path\", \"match\", \"reshuffle\"");
    }
    return out;
}

// Checks in order of need: the sides first, then the key count that depends on them, then the
// keys, and last the actions, whose cell indexes are limited by the board's size. Names it does
// not know at the top level are ignored.
Scenario Read(const json& doc) {
    if (!doc.is_object()) throw ScenarioError("the scenario must be a JSON object");
    for (const char* required : {"columns", "rows", "keys"}) {
        if (!doc.contains(required))
            throw ScenarioError(std::string("\"") + required + "\" is missing");
    }
    Scenario s;
    s.columns = Integer(doc["columns"], "\"columns\"", 2, kMaxSide);
    s.rows = Integer(doc["rows"], "\"rows\"", 2, kMaxSide);
    // Both sides are at most 32 by now, so the product cannot overflow.
    if (s.columns * s.rows > kMaxCells)
        throw ScenarioError("the board may have at most " + std::to_string(kMaxCells) + " cells");
    const json& keys = doc["keys"];
    if (!keys.is_array()) throw ScenarioError("\"keys\" must be an array");
    if (keys.size() != static_cast<size_t>(s.columns * s.rows)) {
        throw ScenarioError(
            "\"keys\" must hold columns x rows = " + std::to_string(s.columns * s.rows) +
            " entries, not " + std::to_string(keys.size()));
    }
    if (doc.contains("dealt")) {
        if (!doc["dealt"].is_boolean()) throw ScenarioError("\"dealt\" must be true or false");
        s.dealt = doc["dealt"].get<bool>();
    }
    std::map<int, int> counts;
    for (size_t i = 0; i < keys.size(); ++i) {
        const int key =
            Integer(keys[i], "key " + std::to_string(i), -1, std::numeric_limits<int>::max());
        // The flag is read before the keys because it decides whether -1 is allowed among them.
        if (key == -1 && s.dealt)
            throw ScenarioError("a dealt board has no empty cells (key " + std::to_string(i) + ")");
        if (key != -1) ++counts[key];
        s.keys.push_back(key);
    }
    // Tiles leave in pairs of equal keys, so an odd count would leave one that can never be
    // matched. Empty cells are not counted.
    for (const auto& [key, count] : counts) {
        if (count % 2 != 0) {
            throw ScenarioError("picture key " + std::to_string(key) + " occurs " +
                                std::to_string(count) + " times; every key needs an even count");
        }
    }
    if (doc.contains("shift")) {
        // Any int is accepted here and handed to Match unchanged.
        s.shift = Integer(doc["shift"], "\"shift\"", std::numeric_limits<int>::min(),
                          std::numeric_limits<int>::max());
    }
    if (doc.contains("actions")) {
        const json& actions = doc["actions"];
        if (!actions.is_array()) throw ScenarioError("\"actions\" must be an array");
        if (actions.size() > kMaxActions) {
            throw ScenarioError("a scenario may have at most " + std::to_string(kMaxActions) +
                                " actions, not " + std::to_string(actions.size()));
        }
        for (size_t i = 0; i < actions.size(); ++i)
            s.actions.push_back(ReadAction(actions[i], i, s.columns * s.rows));
    }
    return s;
}

// A scenario nests four levels deep (scenario, actions, action, cells). Anything far deeper
// is refused while it is read: copying or walking it would recurse once per level.
constexpr int kMaxDepth = 16;

// Parses without exceptions from the library: the final false makes bad syntax come back as a
// discarded value, which is turned into a ScenarioError here.
json Parse(const std::string& input) {
    bool tooDeep = false;
    json doc = json::parse(
        input,
        [&tooDeep](int depth, json::parse_event_t, json&) {
            // Once set, the flag stays set and the callback refuses everything that follows, so no
            // further values are kept while the parser reads on.
            if (depth > kMaxDepth) tooDeep = true;
            return !tooDeep;
        },
        false);
    // Refusing values can itself leave the document discarded, so the depth flag is consulted
    // before the syntax is blamed. Input that is both too deep and malformed is reported as too
    // deep.
    if (doc.is_discarded() && !tooDeep) throw ScenarioError("the input is not valid JSON");
    if (tooDeep) {
        throw ScenarioError("the input nests deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    return doc;
}

}  // namespace

// Parsing and reading finish before the first write, which is why errors from them leave out
// untouched.
void RunScenario(const std::string& input, std::ostream& out) {
    const json doc = Parse(input);
    const Scenario s = Read(doc);

    board::PlayField field;
    // A dealt board is full; Arrange takes the boards that may have empty cells.
    if (s.dealt) {
        field.Deal(s.columns, s.rows, s.keys);
    } else {
        field.Arrange(s.columns, s.rows, s.keys);
    }
    board::Board& board = field.gameBoard();

    // Each result is written as soon as it exists; only one is held at a time.
    out << "{\"index\":" << IndexJson(field.pairMatches).dump() << ",\"results\":[";
    for (size_t i = 0; i < s.actions.size(); ++i) {
        const Action& action = s.actions[i];
        ordered_json result;
        switch (action.kind) {
            case Action::Kind::Path: {
                board::Cell& start = board.GetCellAt(action.a);
                board::Cell& end = board.GetCellAt(action.b);
                // An earlier match may have emptied or shifted these cells, so this can only be
                // tested now. On a throw here, the text already written stays without its closing
                // brackets.
                if (!start.HasTile() || !end.HasTile()) {
                    throw ScenarioError("action " + std::to_string(i) +
                                        " \"path\" needs two cells that hold tiles");
                }
                result = PathJson(board::PathSearch(board, field.shiftOneCellDistance())
                                      .ProcessPathForMatch(start, end));
                break;
            }
            case Action::Kind::Match: {
                const board::MatchOutcome outcome =
                    field.Match(board.GetCellAt(action.a), board.GetCellAt(action.b), s.shift);
                result["accepted"] = outcome.accepted;
                if (outcome.accepted) {
                    result["path"] = PathJson(outcome.path);
                    ordered_json records = ordered_json::array();
                    for (const board::ShiftCellInfo& r : outcome.changes.shiftCells) {
                        ordered_json record;
                        record["source"] = Point(r.sourceCell);
                        record["target"] = Point(r.targetCell);
                        // Tells only whether the record carries a tile, as a shift record may come
                        // without one.
                        record["tile"] = r.tile != nullptr;
                        records.push_back(record);
                    }
                    result["records"] = records;
                    result["minEmpty"] = Point(outcome.changes.minEmptyCell);
                    result["maxEmpty"] = Point(outcome.changes.maxEmptyCell);
                    result["keys"] = KeysJson(board);
                    result["neighbours"] = NeighboursJson(board);
                    result["index"] = IndexJson(field.pairMatches);
                }
                break;
            }
            case Action::Kind::Reshuffle:
                // Seeding again for each reshuffle makes its draws start from the action's own
                // seed, no matter how many were taken before.
                board::Util::Seed(action.seed);
                field.RerandomTilesOnNoMatchFound();
                result["keys"] = KeysJson(board);
                result["index"] = IndexJson(field.pairMatches);
                break;
        }
        out << (i == 0 ? "" : ",") << result.dump();
    }
    out << "]}";
}

// An error leaves through this function as well, and the results written before it are lost with
// the local stream.
std::string RunScenario(const std::string& input) {
    std::ostringstream out;
    RunScenario(input, out);
    return out.str();
}

}  // namespace board_tools
