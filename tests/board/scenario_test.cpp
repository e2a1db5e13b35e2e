/*
 * Drives the board through its JSON front end: a scenario text goes in, and a report of the
 * starting index and of one result per action comes out. Tests of good input compare that report
 * with worked-out boards. Tests of bad input expect a ScenarioError with a telling message, also
 * for deeply nested and randomly damaged text. The last test starts the built command-line tools
 * and checks their exit status.
 */
#include "scenario.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "board/random_source.h"

namespace {

using nlohmann::json;

// Goes through text both ways, so writing and parsing of the report are covered too. A
// ScenarioError passes straight through to the test.
json RunJson(const json& scenario) {
    return json::parse(board_tools::RunScenario(scenario.dump()));
}

TEST(Scenario, PathReportsGridPointsAndCounts) {
    // The corner (Left's column, Right's row) that the first corner test passes over.
    const json out = RunJson({{"columns", 5},
                              {"rows", 5},
                              {"keys", {11, 11, 11, 11, 11, 11, 10, -1, -1, 11, 11, -1, 11,
                                        11, 11, 11, -1, -1, 10, 11, 11, 11, 11, 11, 11}},
                              {"actions", {{{"path", {6, 18}}}}}});
    // Cells 6 and 18 are (1, 1) and (3, 3) in a board five columns wide. The corner (3, 1) fails
    // because (3, 2) is filled, and filled edges keep the ring out of reach.
    const json& path = out["results"][0];
    EXPECT_EQ(path["found"], true);
    EXPECT_EQ(path["points"], json::parse("[[1,1],[1,3],[3,3]]"));
    EXPECT_EQ(path["segmentPoints"], 3);
    // Two steps up and two to the right, plus the start.
    EXPECT_EQ(path["starPoints"], 5);
}

TEST(Scenario, MatchReportsRecordsEmptiesBitsAndIndex) {
    // Row 0 reads A M B M C _ D under a shift to the left.
    const json out = RunJson({{"columns", 7},
                              {"rows", 2},
                              {"keys", {10, 20, 11, 20, 12, -1, 13, 13, 12, 11, 10, 40, -1, 40}},
                              {"shift", 1},
                              {"actions", {{{"match", {3, 1}}}, {{"match", {0, 7}}}}}});
    const json& m = out["results"][0];
    EXPECT_EQ(m["accepted"], true);
    // The path starts at the cell named first, column 3, and dips into the ring below row 0
    // because the 11 at column 2 stands between.
    EXPECT_EQ(m["path"]["points"], json::parse("[[3,0],[3,-1],[1,-1],[1,0]]"));
    // Removing columns 1 and 3 moves 11 one column and 12 two columns to the left. The 13 at
    // column 6 stays where it is, behind the cell that was already empty at column 5.
    EXPECT_EQ(m["records"], json::parse(R"([{"source":[2,0],"target":[1,0],"tile":true},
                                            {"source":[4,0],"target":[2,0],"tile":true}])"));
    EXPECT_EQ(m["minEmpty"], json::parse("[3,0]"));
    EXPECT_EQ(m["maxEmpty"], json::parse("[4,0]"));
    EXPECT_EQ(m["keys"], json::parse("[10,11,12,-1,-1,-1,13,13,12,11,10,40,-1,40]"));
    EXPECT_EQ(m["neighbours"][2], 12) << "C at column 2: tiles left and above";
    // Bits are kept for empty cells as well: (3, 0) is empty now and has 12 to its left and 10
    // above.
    EXPECT_EQ(m["neighbours"][3], 8 | 4);
    // Only equal keys are checked here, so the test does not depend on the order of the index.
    for (const json& e : m["index"]) {
        EXPECT_EQ(m["keys"][e["min"].get<int>()], m["keys"][e["max"].get<int>()]);
    }
    // Cells 0 and 7 hold 10 and 13. A refused match reports nothing but the refusal.
    EXPECT_EQ(out["results"][1], json::parse(R"({"accepted":false})"));
}

TEST(Scenario, DealtBoardListsEdgePairsAndReshuffleRebuildsTheIndex) {
    const json out = RunJson({{"columns", 3},
                              {"rows", 2},
                              {"keys", {10, 11, 10, 12, 11, 12}},
                              {"dealt", true},
                              {"actions", {{{"reshuffle", 7}}}}});
    // The touching pair 1-4 comes before the edge pairs, bottom edge before top. The faces are bit
    // values, 1 for bottom and 4 for top, and the key of pair 0-2 is 0 * 1000 + 2 = 2.
    EXPECT_EQ(out["index"], json::parse(R"([
        {"min":1,"max":4,"pairKey":1004,"minFace":4,"maxFace":1},
        {"min":0,"max":2,"pairKey":2,"minFace":1,"maxFace":1},
        {"min":3,"max":5,"pairKey":3005,"minFace":4,"maxFace":4}])"));
    // The number given to reshuffle is its seed. The arrangement is left open, so only equal keys
    // and the cleared faces are checked.
    const json& r = out["results"][0];
    ASSERT_EQ(r["keys"].size(), 6u);
    EXPECT_FALSE(r["index"].empty());
    for (const json& e : r["index"]) {
        EXPECT_EQ(r["keys"][e["min"].get<int>()], r["keys"][e["max"].get<int>()]);
        EXPECT_EQ(e["minFace"], 0);
    }
}

struct BadInput {
    const char* text;
    const char* message;  // a part of the error message
};

// Some texts break more than one rule, and the message shows which is reported. 20 x 21 is within
// the limit for each side but makes 420 cells, and that is named before the empty key list. 2 x
// 499 is refused for its rows, not for its 998 cells. In a 2 x 2 board cell numbers end at 3, so 4
// is the first one out of range.
const BadInput kBadInputs[] = {
    {"", "not valid JSON"},
    {"{\"columns\":2", "not valid JSON"},
    {"[1,2]", "JSON object"},
    {R"({"rows":2,"keys":[]})", "\"columns\" is missing"},
    {R"({"columns":2,"rows":2,"keys":[10,10,11]})", "4 entries"},
    {R"({"columns":2,"rows":2,"keys":"abcd"})", "must be an array"},
    {R"({"columns":1,"rows":2,"keys":[10,10]})", "\"columns\" must be from 2"},
    {R"({"columns":2.5,"rows":2,"keys":[10,10,10,10]})", "whole number"},
    {R"({"columns":20,"rows":21,"keys":[]})", "at most 400 cells"},
    {R"({"columns":2,"rows":499,"keys":[]})", "\"rows\" must be from 2 to 32"},
    {R"({"columns":33,"rows":2,"keys":[]})", "\"columns\" must be from 2 to 32"},
    {R"({"columns":99999999999,"rows":2,"keys":[]})", "\"columns\" must be from 2"},
    {R"({"columns":2,"rows":2,"keys":[10,10,10,11]})", "even count"},
    {R"({"columns":2,"rows":2,"keys":[10,10,-2,-1]})", "key 2"},
    {R"({"columns":2,"rows":2,"keys":[10,10,null,-1]})", "key 2"},
    {R"({"columns":2,"rows":2,"keys":[10,10,-1,-1],"dealt":true})", "no empty cells"},
    {R"({"columns":2,"rows":2,"keys":[10,10,-1,-1],"dealt":1})", "true or false"},
    {R"({"columns":2,"rows":2,"keys":[10,10,11,11],"shift":1.5})", "\"shift\""},
    {R"({"columns":2,"rows":2,"keys":[10,10,11,11],"shift":"left"})", "\"shift\""},
    {R"({"columns":2,"rows":2,"keys":[10,10,11,11],"shift":1e30})", "\"shift\""},
    {R"({"columns":2,"rows":2,"keys":[10,10,11,11],"actions":{}})", "must be an array"},
    {R"({"columns":2,"rows":2,"keys":[10,10,11,11],"actions":[{"path":[0,4]}]})", "cell"},
    {R"({"columns":2,"rows":2,"keys":[10,10,11,11],"actions":[{"match":[-1,0]}]})", "cell"},
    {R"({"columns":2,"rows":2,"keys":[10,10,11,11],"actions":[{"match":[0]}]})", "two cell"},
    {R"({"columns":2,"rows":2,"keys":[10,10,-1,-1],"actions":[{"path":[0,2]}]})", "hold tiles"},
    {R"({"columns":2,"rows":2,"keys":[10,10,11,11],"actions":[{"reshuffle":"x"}]})", "seed"},
    {R"({"columns":2,"rows":2,"keys":[10,10,11,11],"actions":[{"jump":1}]})", "one of"},
    {R"({"columns":2,"rows":2,"keys":[10,10,11,11],"actions":[{"path":[0,1],"match":[0,1]}]})",
     "one of"},
};

TEST(Scenario, InvalidInputIsAClearError) {
    std::vector<BadInput> inputs = {std::begin(kBadInputs), std::end(kBadInputs)};
    // One action too many, each of them valid.
    std::string manyActions = R"({"columns":2,"rows":2,"keys":[10,10,11,11],"actions":[)";
    // The bound is inclusive, which gives 1001 actions, one above the limit.
    for (int i = 0; i <= 1000; ++i)
        manyActions += std::string(i == 0 ? "" : ",") + R"({"reshuffle":1})";
    manyActions += "]}";
    // Only a pointer is stored, so manyActions must stay unchanged and alive until the loop below
    // is done.
    inputs.push_back({manyActions.c_str(), "at most 1000 actions, not 1001"});
    for (const BadInput& bad : inputs) {
        try {
            board_tools::RunScenario(bad.text);
            // Cut to 120 characters because the text with too many actions is about 16,000 long.
            ADD_FAILURE() << "accepted: " << std::string(bad.text).substr(0, 120);
        } catch (const board_tools::ScenarioError& e) {
            // Only a part of the message is compared, so its wording can change around that part.
            // An exception of another type is not caught here and fails the test.
            EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos)
                << bad.text << " -> " << e.what();
        }
    }
}

TEST(Scenario, ResultsAreWrittenAsTheyComeAndBadActionsBeforeAny) {
    const std::string board = R"({"columns":2,"rows":2,"keys":[10,10,-1,-1],"actions":[)";
    std::ostringstream refused;
    // The first action is valid, but the unknown second one is found before anything runs, so the
    // stream must stay empty.
    EXPECT_THROW(board_tools::RunScenario(board + R"({"path":[0,1]},{"jump":1}]})", refused),
                 board_tools::ScenarioError);
    EXPECT_EQ(refused.str(), "");

    // A path that meets an emptied cell is only known when it runs.
    std::ostringstream cut;
    // The match removes both tiles, so the second path names cells that held tiles when the
    // scenario was read. The output written up to then stays in the stream, which means a caller
    // may be left with an incomplete JSON text after an error.
    EXPECT_THROW(
        board_tools::RunScenario(board + R"({"path":[0,1]},{"match":[0,1]},{"path":[0,1]}]})", cut),
        board_tools::ScenarioError);
    EXPECT_EQ(cut.str().rfind(R"({"index":[{"min":0,"max":1,)", 0), 0u) << cut.str();
    EXPECT_NE(cut.str().find(R"({"accepted":true,)"), std::string::npos) << cut.str();

    const std::string whole = board + R"({"path":[0,1]},{"match":[0,1]}]})";
    std::ostringstream streamed;
    board_tools::RunScenario(whole, streamed);
    // Both overloads must give the same text, so the streamed form may differ only in when it is
    // written.
    EXPECT_EQ(streamed.str(), board_tools::RunScenario(whole));
    EXPECT_TRUE(json::accept(streamed.str()));
}

TEST(Scenario, DeeplyNestedInputIsRefusedNotACrash) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The nesting is tried both as the whole input and inside an otherwise valid scenario, since
    // depth has to be limited wherever it occurs. Code that recurses once per level could run out
    // of stack at 100,000 levels.
    for (const std::string& text :
         {deep, R"({"columns":2,"rows":2,"keys":[10,10,11,11],"actions":[)" + deep + "]}"}) {
        try {
            board_tools::RunScenario(text);
            ADD_FAILURE() << "accepted";
        } catch (const board_tools::ScenarioError& e) {
            EXPECT_NE(std::string(e.what()).find("nests deeper"), std::string::npos) << e.what();
        }
    }
}

TEST(Scenario, MangledInputNeverCrashes) {
    const std::string valid =
        R"({"columns":4,"rows":3,"keys":[10,11,10,12,12,13,13,11,14,15,14,15],"dealt":true,)"
        R"("shift":6,"actions":[{"match":[0,2]},{"path":[4,5]},{"reshuffle":3},{"match":[8,10]}]})";
    const std::string alphabet = "{}[],:\"-0123456789.eE truefalsn";
    // A fixed seed makes the damaged texts the same on each run, so a failure can be repeated.
    board::Util::Seed(99);
    for (int i = 0; i < 3000; ++i) {
        std::string text = valid;
        // One to four edits leave most of the text intact, so many inputs get past the JSON parser
        // and reach the later checks. So few edits also cannot empty the text, which keeps the
        // range for the position above zero.
        const int edits = 1 + board::Util::Next(4);
        for (int e = 0; e < edits; ++e) {
            const auto at = static_cast<size_t>(board::Util::Next(static_cast<int>(text.size())));
            const char ch =
                alphabet[static_cast<size_t>(board::Util::Next(static_cast<int>(alphabet.size())))];
            switch (board::Util::Next(3)) {
                case 0:
                    text[at] = ch;
                    break;
                case 1:
                    text.insert(at, 1, ch);
                    break;
                default:
                    text.erase(at, 1);
                    break;
            }
        }
        // Two outcomes are allowed: a report that parses and has results, or a ScenarioError. The
        // empty handler accepts the refusal; any other exception leaves the test and fails it.
        try {
            const json out = json::parse(board_tools::RunScenario(text));
            EXPECT_TRUE(out.contains("results"));
        } catch (const board_tools::ScenarioError&) {
        }
    }
}

// The redirection is added at the end, so in a pipeline it applies to the last command, whose
// status the shell also returns. -1 stands for a shell that did not exit normally and cannot be
// confused with a real status.
int ExitStatus(const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Tools, ExitWithStatusTwoOnInvalidInput) {
    const std::string bin = std::string(ZUNDER_BINARY_DIR) + "/bin/";
    const std::string file = std::string(ZUNDER_BINARY_DIR) + "/scenario_bad.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the tool opens it. One key for four cells makes the scenario invalid.
    std::ofstream(file) << R"({"columns":2,"rows":2,"keys":[10]})";
    EXPECT_EQ(ExitStatus(bin + "zunder-board " + file), 2);
    // Without a file argument the tool reads the scenario from standard input.
    EXPECT_EQ(ExitStatus("echo '{\"columns\":2,\"rows\":2,\"keys\":[10,10,-1,-1]}' | " + bin +
                         "zunder-board"),
              0);
    EXPECT_EQ(ExitStatus(bin + "zunder-board /nonexistent/file.json"), 2);
    // Refused because no seed is given; the next call has one but names a shift that is out of
    // range.
    EXPECT_EQ(ExitStatus(bin + "zunder-sim --games 2"), 2);
    EXPECT_EQ(ExitStatus(bin + "zunder-sim --games 2 --seed 1 --shift 9"), 2);
    // 3 x 4 makes 12 cells, which four tiles of each kind fill exactly with three kinds.
    EXPECT_EQ(ExitStatus(bin + "zunder-sim --games 3 --seed 1 --columns 3 --rows 4 --repeat 4"), 0);
}

}  // namespace
