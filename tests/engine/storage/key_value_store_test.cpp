/*
 * Exercises the SQLite key-value store on real database files: value types, defaults, recovery,
 * file modes and survival of a killed writer. To prove that a value reached the disk, tests open
 * another store on the same path instead of asking the one that wrote it. Whatever stands at the
 * path but is no usable database is moved to a .damaged name and an empty store takes its place;
 * the log records this even while quiet. The shared store has no fixed path but goes by the
 * current data directory.
 */
#include "engine/storage/key_value_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/log.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/files.h"
#include "engine/storage/temp_directory.h"

namespace {

using engine::KeyValueStore;

TEST(KeyValueStore, KeepsBothTypesAcrossReopen) {
    TempDirectory dir;
    {
        KeyValueStore store(dir / "kv.sqlite3");
        EXPECT_TRUE(store.SetInt("daily_days", 3));
        // This is the smallest 32-bit int. It is written as a subtraction because 2147483648 does
        // not fit an int, so negating it would not give an int constant.
        EXPECT_TRUE(store.SetInt("OPEN_CHEST_ACCUMLATION_STAR_KEY", -2147483647 - 1));
        // The quotes and the SQL text must come back as plain data, which fails if a value is
        // pasted into a statement. The two escaped bytes are one UTF-8 character.
        EXPECT_TRUE(store.SetString("current_music_id_key", "song \xc3\xa9 'quoted'; DROP TABLE"));
        EXPECT_TRUE(store.SetInt("daily_days", 4));  // overwrite
    }
    // The first store was closed at the end of its block, so these values are read from the file.
    KeyValueStore store(dir / "kv.sqlite3");
    EXPECT_EQ(store.GetInt("daily_days", 0), 4);
    EXPECT_EQ(store.GetInt("OPEN_CHEST_ACCUMLATION_STAR_KEY", 0), -2147483647 - 1);
    EXPECT_EQ(store.GetString("current_music_id_key", ""), "song \xc3\xa9 'quoted'; DROP TABLE");
    EXPECT_TRUE(store.HasKey("daily_days"));
}

TEST(KeyValueStore, AbsentOrOtherTypeYieldsTheCallersDefault) {
    TempDirectory dir;
    KeyValueStore store(dir / "kv.sqlite3");
    EXPECT_FALSE(store.HasKey("time_mode_migrate"));
    EXPECT_EQ(store.GetInt("time_mode_migrate", 7), 7);
    EXPECT_EQ(store.GetString("SELECT_BACKGROUND_ID", "background01"), "background01");

    store.SetString("a string", "12");
    store.SetInt("an int", 12);
    // Types are not converted: the string "12" read as an int gives the default -1, not 12.
    EXPECT_EQ(store.GetInt("a string", -1), -1);
    EXPECT_EQ(store.GetString("an int", "none"), "none");

    // A string key replaced by an int takes the new type.
    store.SetInt("a string", 5);
    EXPECT_EQ(store.GetInt("a string", -1), 5);

    EXPECT_TRUE(store.DeleteKey("an int"));
    EXPECT_FALSE(store.HasKey("an int"));
}

TEST(KeyValueStore, SharedStoreFollowsTheDataDirectory) {
    TempDirectory first, second;
    engine::DataDirectory::SetPath(first.path().string());
    KeyValueStore::Shared().SetInt("k", 1);
    engine::DataDirectory::SetPath(second.path().string());
    EXPECT_EQ(KeyValueStore::Shared().GetInt("k", 0), 0);
    EXPECT_TRUE(engine::Files::Exists(second / "kv.sqlite3"));
    // Going back finds the 1 again, so a change of directory neither carries values over nor loses
    // them.
    engine::DataDirectory::SetPath(first.path().string());
    EXPECT_EQ(KeyValueStore::Shared().GetInt("k", 0), 1);
    engine::DataDirectory::SetPath("");
}

TEST(KeyValueStore, DamagedFileIsMovedAsideAndStartsEmpty) {
    TempDirectory dir;
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // the store opens it.
    std::ofstream(dir / "kv.sqlite3")
        << "this is not a database, but it is long enough to look like a header";
    engine::Log::SetQuiet(true);
    KeyValueStore store(dir / "kv.sqlite3");
    engine::Log::SetQuiet(false);
    EXPECT_TRUE(engine::Files::Exists(dir / "kv.sqlite3.damaged"));
    EXPECT_TRUE(engine::Log::Contains("moved aside as " + (dir / "kv.sqlite3.damaged")));
    EXPECT_EQ(store.GetInt("k", 9), 9);
    EXPECT_TRUE(store.SetInt("k", 1));
    // The first store is still open here, so a second one can see the 1 only if SetInt committed
    // it.
    EXPECT_EQ(KeyValueStore(dir / "kv.sqlite3").GetInt("k", 9), 1);
}

std::string FileText(const std::string& path) {
    return engine::Files::ReadAll(path).value_or("<unreadable>");
}

TEST(KeyValueStore, LinkOrDirectoryInPlaceOfTheStoreIsMovedAsideNotFollowed) {
    TempDirectory dir;
    const std::string path = dir / "kv.sqlite3";
    const std::string target = dir / "someone-elses.sqlite3";
    {
        KeyValueStore other(target);
        other.SetInt("theirs", 1);
    }
    // Read after the other store has closed and its file has settled. The same bytes are expected
    // at the end, which shows that nothing was written through the link.
    const std::string before = FileText(target);
    struct Case {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"link to a database", [&] { std::filesystem::create_symlink(target, path); }},
        {"dangling link", [&] { std::filesystem::create_symlink(dir / "nowhere", path); }},
        {"directory", [&] { std::filesystem::create_directory(path); }},
    };
    engine::Log::SetQuiet(true);
    for (const auto& c : cases) {
        // The previous round left a new store at the path and the moved entry beside it.
        // remove_all deletes a link itself, not what it points to, so the target survives.
        std::filesystem::remove_all(path);
        std::filesystem::remove_all(path + ".damaged");
        c.make();
        // Cleared after the setup, so that the message found below belongs to this round.
        engine::Log::Clear();
        {
            KeyValueStore store(path);
            EXPECT_TRUE(store.SetInt("mine", 2)) << c.name;
            EXPECT_FALSE(store.HasKey("theirs")) << c.name;
        }
        EXPECT_TRUE(engine::Files::Exists(path)) << c.name;
        EXPECT_FALSE(std::filesystem::is_symlink(path)) << c.name;
        // symlink_status looks at the link itself. A plain exists would follow the moved dangling
        // link and report that nothing is there.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path + ".damaged")))
            << c.name;
        EXPECT_TRUE(engine::Log::Contains("moved aside as " + path + ".damaged")) << c.name;
        EXPECT_EQ(KeyValueStore(path).GetInt("mine", 0), 2) << c.name;
    }
    engine::Log::SetQuiet(false);
    EXPECT_EQ(FileText(target), before);
    // A -wal file here would be a sign that the target had been opened as a database through the
    // link.
    EXPECT_FALSE(engine::Files::Exists(target + "-wal"));
}

TEST(KeyValueStore, IsCreatedOwnerOnly) {
    TempDirectory dir;
    const std::string path = dir / "kv.sqlite3";
    KeyValueStore store(path);
    ASSERT_TRUE(store.SetInt("k", 1));
    // The store has to be still open at this point: SQLite deletes the -wal file when the last
    // connection closes normally.
    for (const std::string& file : {path, path + "-wal"}) {
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
    }
}

TEST(KeyValueStore, CommittedValueSurvivesSigkillOfTheWriter) {
    TempDirectory dir;
    const std::string path = dir / "kv.sqlite3";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child never leaves this block. It reports over the pipe once both writes have returned,
    // then pauses until it is killed, so the store's destructor does not run and no orderly close
    // can help the values onto the disk.
    if (child == 0) {
        KeyValueStore store(path);
        const bool ok =
            store.SetInt("RATING_SHOWED", 1) && store.SetString("daily_last_day", "638");
        const char byte = ok ? 'y' : 'n';
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        for (;;) pause();
    }
    // With the parent's write end closed, the read below ends with 0 bytes if the child dies
    // before reporting, instead of blocking forever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Checked only after the child has been killed and reaped, so that an 'n' does not leave it
    // running.
    ASSERT_EQ(byte, 'y');
    ASSERT_TRUE(WIFSIGNALED(status));

    KeyValueStore store(path);
    EXPECT_EQ(store.GetInt("RATING_SHOWED", 0), 1);
    EXPECT_EQ(store.GetString("daily_last_day", "0"), "638");
}

}  // namespace
