#include "engine/storage/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/temp_directory.h"

namespace {

using engine::Files;

TEST(Files, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    TempDirectory dir;
    const std::string path = dir / "game_settings";
    ASSERT_TRUE(Files::WriteAtomic(path, std::string(5000, 'x')));
    ASSERT_TRUE(Files::WriteAtomic(path, "short"));
    EXPECT_EQ(Files::ReadAll(path), "short");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // records are the player's own
}

TEST(Files, FailuresAreResultsNotExceptions) {
    TempDirectory dir;
    engine::Log::SetQuiet(true);
    EXPECT_FALSE(Files::Exists(dir / "missing"));
    EXPECT_FALSE(Files::Exists(dir.path().string()));  // a directory is not a file
    EXPECT_EQ(Files::ReadAll(dir / "missing"), std::nullopt);
    EXPECT_FALSE(Files::WriteAtomic(dir / "no-such-dir/file", "x"));
    EXPECT_TRUE(Files::Remove(dir / "missing"));
    EXPECT_FALSE(Files::Rename(dir / "missing", dir / "other"));

    Files::WriteAtomic(dir / "big", std::string(100, 'b'));
    EXPECT_EQ(Files::ReadAll(dir / "big", 99), std::nullopt);
    engine::Log::SetQuiet(false);
}

struct DataDirectoryCase {
    const char* xdg;  // nullptr: unset
    const char* home;
    std::string expected;
};

TEST(DataDirectory, FollowsXdgRulesAndTheOverride) {
    TempDirectory dir;
    const std::string home = dir / "home";
    const std::string xdg = dir / "xdg";
    const DataDirectoryCase cases[] = {
        {xdg.c_str(), home.c_str(), xdg + "/zunder"},
        {nullptr, home.c_str(), home + "/.local/share/zunder"},
        {"", home.c_str(), home + "/.local/share/zunder"},
        {"relative/dir", home.c_str(), home + "/.local/share/zunder"},
    };
    const char* oldHome = getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    for (const auto& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        engine::DataDirectory::SetPath("");
        EXPECT_EQ(engine::DataDirectory::Path(), c.expected) << (c.xdg ? c.xdg : "(unset)");
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    }
    engine::DataDirectory::SetPath(dir / "override");
    EXPECT_EQ(engine::DataDirectory::PathFor("game_settings"), dir / "override/game_settings");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "override"));

    unsetenv("XDG_DATA_HOME");
    setenv("HOME", savedHome.c_str(), 1);
    engine::DataDirectory::SetPath("");
}

}  // namespace
