// The game killed (SIGKILL) at any moment while it saves the level: the next start always
// finds the level reached, in the record or its previous copy and in the store, never an
// earlier one than the last save that completed.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/temp_directory.h"
#include "play/saved_game.h"
#include "storage/constant.h"
#include "storage/record_file.h"
#include "storage/stored_keys.h"

namespace {

using zunder::GameOnProgress;
using zunder::SavedGame;

// What a won level leaves: the record, then the level reached in the store.
void SaveWon(engine::KeyValueStore& store, int index) {
    GameOnProgress record;
    record.gameLoad = true;
    record.gameFinished = true;
    record.gameLevelIndex = index;
    record.totalStar = 10;
    record.tileMaps.resize(static_cast<size_t>(index % 50));  // records of changing length
    if (!zunder::RecordFile::Save(zunder::Constant::GAME_ON_PROGRESS_FILE, record)) _exit(3);
    if (!store.SetInt(zunder::StoredKeys::LEVEL_REACHED, SavedGame::LevelReachedBy(record)))
        _exit(4);
}

TEST(SavedLevelKillStorm, NoKillLosesALevelThatWasSaved) {
    TempDirectory dir;
    engine::DataDirectory::SetPath(dir.path().string());
    engine::Log::SetQuiet(true);
    const std::string storePath = dir / "kv.sqlite3";
    std::mt19937 random(26);
    int acked = 1;  // the last level whose whole save (record and store) completed
    int saved = 1;  // the level of the record found at the last start
    {
        engine::KeyValueStore store(storePath);
        SaveWon(store, saved);
    }
    constexpr int kRounds = 60;
    for (int round = 0; round < kRounds; ++round) {
        int acks[2];
        ASSERT_EQ(pipe(acks), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(acks[0]);
            engine::KeyValueStore store(storePath);
            for (int level = saved + 1;; ++level) {
                SaveWon(store, level);
                if (write(acks[1], &level, sizeof level) != sizeof level) _exit(5);
            }
        }
        close(acks[1]);
        usleep(std::uniform_int_distribution<useconds_t>(1000, 40000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << " status " << status;
        for (int level = 0; read(acks[0], &level, sizeof level) == sizeof level;) acked = level;
        close(acks[0]);

        engine::KeyValueStore store(storePath);
        const SavedGame::Stored stored = SavedGame::Load(&store);
        ASSERT_EQ(stored.status, SavedGame::Stored::Status::Ok) << "round " << round;
        // The record of the save under way when the kill came may have completed too.
        EXPECT_GE(stored.record.gameLevelIndex, acked) << "round " << round;
        EXPECT_LE(stored.record.gameLevelIndex, std::max(acked, saved) + 1) << "round " << round;
        ASSERT_TRUE(stored.levelReached) << "round " << round;
        EXPECT_GE(*stored.levelReached, acked + 1) << "round " << round;
        EXPECT_EQ(SavedGame::Choose(stored, 1 << 20).levelIndex, stored.record.gameLevelIndex + 1);
        saved = stored.record.gameLevelIndex;
    }
    EXPECT_GT(saved, 1) << "the storm saved something";
    ::testing::Test::RecordProperty("levelsSaved", saved);
    engine::Log::SetQuiet(false);
    engine::DataDirectory::SetPath("");
}

}  // namespace
