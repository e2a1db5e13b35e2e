/*
 * Checks that a JSON text becomes a list of ad entries in the order of the file, and that a broken
 * text or a single bad entry gives an empty list rather than a partial one.
 */
#include "services/ads/ad_config.h"

#include <gtest/gtest.h>

namespace services {
namespace {

struct ParseCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* text;
    std::vector<AdConfig> expected;
};

class AdConfigsParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(AdConfigsParse, ReadsEntriesInFileOrderOrNothing) {
    EXPECT_EQ(AdConfigs::Parse(GetParam().text).listAdConfig, GetParam().expected);
}

// Unknown keys are ignored and absent ones keep 0 or an empty text, but a wrong type is an error:
// an adKind written as a string also loses the valid entry before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdConfigsParse,
    ::testing::Values(
        ParseCase{"FileOrderKept",
                  R"({"listAdConfig":[
                      {"adProvider":"chartboost","adKind":1003,"adID":"c","extraTag":"x"},
                      {"adProvider":"admob","adKind":1001,"adID":"a","extraTag":""}]})",
                  {{"chartboost", 1003, "c", "x"}, {"admob", 1001, "a", ""}}},
        ParseCase{"MissingKeysKeepDefaultsUnknownIgnored",
                  R"({"listAdConfig":[{"adProvider":"vungle","colour":"red"}],"other":1})",
                  {{"vungle", 0, "", ""}}},
        ParseCase{"NoListMeansNoEntries", R"({})", {}}, ParseCase{"NotJson", "listAdConfig: [", {}},
        ParseCase{"NotAnObject", "[1,2]", {}},
        ParseCase{"ListNotAnArray", R"({"listAdConfig":{"adKind":1003}})", {}},
        ParseCase{
            "EntryNotAnObject", R"({"listAdConfig":[{"adProvider":"admob","adKind":1003},7]})", {}},
        ParseCase{"WrongFieldType",
                  R"({"listAdConfig":[{"adProvider":"admob","adKind":1003},
                                      {"adProvider":"chartboost","adKind":"1003"}]})",
                  {}},
        ParseCase{"NullField", R"({"listAdConfig":[{"adProvider":null,"adKind":1003}]})", {}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace services
