/*
 * Checks the file helpers and the choice of data directory against real files in a temporary
 * folder. The helpers report failure by returning false or an empty optional, and tests that
 * provoke failures keep the log quiet meanwhile. The data directory is state of the whole process:
 * a test sets the environment or the override, asks for a path, looks at what is on disk, and
 * resets the path at the end so that later tests do not inherit it.
 */
#include "engine/storage/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "engine/core/log.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/temp_directory.h"

namespace {

using engine::Files;

TEST(Files, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    TempDirectory dir;
    const std::string path = dir / "game_settings";
    // The long content goes first: if the second write did not replace the whole file, some of the
    // 5000 bytes would remain behind the 5 of "short".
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
    // Removing a missing file succeeds, since the file is gone either way; renaming one fails, as
    // nothing can be moved.
    EXPECT_TRUE(Files::Remove(dir / "missing"));
    EXPECT_FALSE(Files::Rename(dir / "missing", dir / "other"));

    Files::WriteAtomic(dir / "big", std::string(100, 'b'));
    // The second argument is a size limit. A file of 100 bytes against a limit of 99 gives no
    // content at all, not its first 99 bytes.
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
    // Only an absolute XDG_DATA_HOME is followed; a relative one is ignored in favour of HOME. The
    // table keeps pointers into home and xdg, so both strings must outlive it.
    const DataDirectoryCase cases[] = {
        {xdg.c_str(), home.c_str(), xdg + "/zunder"},
        {nullptr, home.c_str(), home + "/.local/share/zunder"},
        {"", home.c_str(), home + "/.local/share/zunder"},
        {"relative/dir", home.c_str(), home + "/.local/share/zunder"},
    };
    const char* oldHome = getenv("HOME");
    // Copied because setenv in the loop may invalidate the pointer that getenv returned.
    const std::string savedHome = oldHome ? oldHome : "";
    for (const auto& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        // The environment is changed before this call, so that the path asked for next is worked
        // out from this round's values.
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

TEST(DataDirectory, StartSweepsOnlyStaleTemporariesOfInterruptedSaves) {
    TempDirectory dir;
    // An old file is dated back by one hour, which is enough for a temporary to count as stale.
    const auto make = [&](const std::string& name, bool old) {
        Files::WriteAtomic(dir / name, "x");
        if (old)
            std::filesystem::last_write_time(
                dir / name, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    };
    // The first two files are to be swept: they are an hour old and end in .tmp plus six letters
    // or digits. Each other entry misses a condition. The third is fresh, song.tmp has nothing
    // after .tmp, abcdefg is seven letters, -dir1 is five characters with a dash, and the last is
    // a new directory.
    make("game_settings.tmpA1b2C3", true);
    make("texture_packs.tmpzzzzzz", true);
    make("game_on_progress.tmpQ9w8E7", false);  // a save under way elsewhere
    make("game_settings", true);
    make("song.tmp", true);
    make("notes.tmpabcdefg", true);
    make("my.tmp-dir1", true);
    std::filesystem::create_directory(dir / "backgrounds.tmpXXXXXX");
    const std::set<std::string> kept = {
        "game_on_progress.tmpQ9w8E7", "game_settings", "song.tmp",
        "notes.tmpabcdefg",           "my.tmp-dir1",   "backgrounds.tmpXXXXXX"};

    engine::Log::SetQuiet(true);
    engine::DataDirectory::SetPath(dir.path().string());
    engine::DataDirectory::Path();
    engine::Log::SetQuiet(false);
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, kept);
    engine::DataDirectory::SetPath("");
}

TEST(Files, MoveAsideTakesAFreeNameWhenTheUsualOneHoldsAnotherKind) {
    TempDirectory dir;
    const std::string path = dir / "game_settings";
    engine::Log::SetQuiet(true);
    // A directory cannot be renamed onto an existing file, so with a file already at .damaged the
    // next free name, .damaged-2, is taken and the older file stays untouched.
    std::filesystem::create_directories(path + "/inner");
    Files::WriteAtomic(path + ".damaged", "an older damaged file");
    EXPECT_EQ(Files::MoveAside(path), path + ".damaged-2");
    EXPECT_TRUE(std::filesystem::is_directory(path + ".damaged-2/inner"));
    EXPECT_EQ(Files::ReadAll(path + ".damaged"), "an older damaged file");

    // Now a file meets a file: the usual name is used again and its earlier content is replaced,
    // so .damaged holds the latest damaged file.
    Files::WriteAtomic(path, "damaged again");
    EXPECT_EQ(Files::MoveAside(path), path + ".damaged");
    EXPECT_EQ(Files::ReadAll(path + ".damaged"), "damaged again");
    EXPECT_EQ(Files::MoveAside(dir / "missing"), std::nullopt);
    engine::Log::SetQuiet(false);
}
