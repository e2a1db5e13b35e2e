// What a player keeps when the data directory is damaged: every record with its
// file truncated, emptied, overwritten, under another password, or replaced by a
// directory or a link; the key-value store damaged or lost; a read-only
// directory; a full disk.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>

#include "engine/core/log.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/files.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/save_failures.h"
#include "engine/storage/temp_directory.h"
#include "engine/storage/zip_archive.h"
#include "play/saved_game.h"
#include "storage/background_data_list.h"
#include "storage/constant.h"
#include "storage/game_settings.h"
#include "storage/record_file.h"
#include "storage/stored_keys.h"
#include "storage/texture_pack_data_list.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using zunder::BackgroundDataList;
using zunder::Constant;
using zunder::GameOnProgress;
using zunder::GameSettings;
using zunder::RecordFile;
using zunder::SavedGame;
using zunder::StoredKeys;
using zunder::TexturePackDataList;

const std::string kShippedPacks =
    R"({"packs":[{"Textures":"p/a","Enable":true,"Editable":true,"Unlocked":true},)"
    R"({"Textures":"p/b","Enable":true,"Editable":true,"Unlocked":false},)"
    R"({"Textures":"p/c","Enable":true,"Editable":true,"Unlocked":false}]})";
const std::string kShippedBackgrounds =
    R"({"dataList":[{"Id":"background01","Selected":true,"Unlocked":true},)"
    R"({"Id":"background02","Selected":false,"Unlocked":false},)"
    R"({"Id":"background03","Selected":false,"Unlocked":false}]})";

// What the player has after a start, as the game reads it.
struct Kept {
    int hints = 0;
    int level = 0;         // the level Play deals
    std::string unlocked;  // picture sets unlocked, by letter
    std::string background;
    friend bool operator==(const Kept&, const Kept&) = default;
};
std::ostream& operator<<(std::ostream& out, const Kept& k) {
    return out << k.hints << " hints, level " << k.level << ", sets " << k.unlocked << ", "
               << k.background;
}

// Generation 1 is what the save before the last one wrote; generation 2 the last.
const Kept kLast{9, 3, "abc", "background03"};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class DamagedDirectoryTest : public ::testing::Test {
  protected:
    DamagedDirectoryTest() {
        engine::Log::SetQuiet(true);
        engine::Log::Clear();
    }
    ~DamagedDirectoryTest() override {
        store_.reset();
        settings_.reset();
        engine::DataDirectory::SetPath("");
        engine::Log::SetQuiet(false);
        if (!mounted_.empty()) ::umount2(mounted_.c_str(), MNT_DETACH);
    }

    void Use(const std::string& dir) {
        store_.reset();
        fs::create_directories(dir);
        engine::DataDirectory::SetPath(dir);
        settings_.reset();
        dir_ = dir;
    }
    std::string path(std::string_view name) const { return dir_ + "/" + std::string(name); }
    KeyValueStore& store() {
        if (!store_) store_ = std::make_unique<KeyValueStore>(path(KeyValueStore::kFileName));
        return *store_;
    }
    // A new start of the game: the store is closed and opened again.
    void Restart() {
        store_.reset();
        settings_.reset();
    }
    // The settings record of this start, read when first asked for as the game reads it.
    GameSettings& Settings() {
        if (!settings_) settings_ = GameSettings::Load(store());
        return *settings_;
    }

    static GameOnProgress Progress(int index, bool won) {
        GameOnProgress record;
        record.gameLevelIndex = index;
        record.gameLoad = won;
        record.gameFinished = won;
        record.totalStar = won ? 10 : 0;
        return record;
    }
    void SaveProgress(const GameOnProgress& record) {
        ASSERT_TRUE(RecordFile::Save(Constant::GAME_ON_PROGRESS_FILE, record));
        store().SetInt(StoredKeys::LEVEL_REACHED, SavedGame::LevelReachedBy(record));
    }

    // Two saves of every record after a first start.
    void PlayTwoGenerations() {
        GameSettings& settings = Settings();
        auto packs = TexturePackDataList::Load(kShippedPacks, store());
        auto backgrounds = BackgroundDataList::Load(kShippedBackgrounds, store());
        const auto select = [&](int i) {
            for (auto& b : backgrounds.dataList) b.Selected = false;
            backgrounds.dataList[static_cast<size_t>(i)].Selected = true;
            backgrounds.dataList[static_cast<size_t>(i)].Unlocked = true;
        };
        settings.totalHint = 7;
        ASSERT_TRUE(settings.SaveGameSettings());
        SaveProgress(Progress(2, true));
        packs.packs[1].Unlocked = true;
        ASSERT_TRUE(TexturePackDataList::Save(packs));
        select(1);
        ASSERT_TRUE(BackgroundDataList::Save(backgrounds));

        settings.totalHint = 9;
        ASSERT_TRUE(settings.SaveGameSettings());
        SaveProgress(Progress(3, false));
        packs.packs[2].Unlocked = true;
        ASSERT_TRUE(TexturePackDataList::Save(packs));
        select(2);
        ASSERT_TRUE(BackgroundDataList::Save(backgrounds));
        store().SetInt(StoredKeys::OPEN_CHEST_ACCUMLATION_STAR_KEY, 321);
        store().SetInt(StoredKeys::DAILY_DAYS, 3);
        store().SetString(StoredKeys::CURRENT_MUSIC_ID_KEY, "song7");
        store().SetInt(StoredKeys::TUT_HINT_KEY, 1);
        Restart();
    }

    Kept Load() {
        Kept k;
        k.hints = Settings().totalHint;
        SavedGame::RebuildStore(store());
        k.level = SavedGame::Choose(SavedGame::Load(&store()), 10).levelIndex;
        for (const auto& p : TexturePackDataList::Load(kShippedPacks, store()).packs)
            if (p.Unlocked) k.unlocked += p.Textures.substr(2);
        for (const auto& b : BackgroundDataList::Load(kShippedBackgrounds, store()).dataList)
            if (b.Selected) k.background = b.Id;
        return k;
    }

    // Mounts a small file system of our own over dir; false (and the test is skipped)
    // where this machine does not let a test mount one.
    bool MountTmpfs(const std::string& dir, const char* options) {
        fs::create_directories(dir);
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options) != 0) return false;
        mounted_ = dir;
        return true;
    }

    TempDirectory base;
    std::string dir_;
    std::string mounted_;
    std::unique_ptr<KeyValueStore> store_;
    std::optional<GameSettings> settings_;
};

using Damage = std::function<void(const std::string& path)>;

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct DamageCase {
    const char* what;
    Damage damage;
};

std::vector<DamageCase> DamageCases(const std::string& outside) {
    return {
        {"truncated",
         [](const std::string& p) {
             const std::string bytes = Slurp(p);
             WriteBytes(p, bytes.substr(0, bytes.size() / 2));
         }},
        {"empty", [](const std::string& p) { WriteBytes(p, ""); }},
        {"random",
         [](const std::string& p) {
             std::mt19937 random(11);
             std::string bytes(300, '\0');
             for (char& c : bytes) c = static_cast<char>(random());
             WriteBytes(p, bytes);
         }},
        {"wrong password",
         [](const std::string& p) {
             const auto archive = engine::ZipArchive::BuildSingleEntry(
                 "another password", std::string(Constant::DEFAULT_ENTRY), R"({"totalHint":99})");
             WriteBytes(p, *archive);
         }},
        {"directory",
         [](const std::string& p) {
             fs::remove(p);
             fs::create_directory(p);
             WriteBytes(p + "/inside", "x");
         }},
        {"symlink",
         [outside](const std::string& p) {
             fs::remove(p);
             fs::create_symlink(outside, p);
         }},
    };
}

// Each record damaged in each way: the game starts with that record's previous
// generation and everything else as last saved; the damaged file is kept aside, and a
// link is never followed nor written through.
TEST_F(DamagedDirectoryTest, EachDamagedRecordCostsAtMostItsLastSave) {
    struct RecordCase {
        std::string_view name;
        Kept kept;  // the last save with this record's previous generation
    };
    const std::vector<RecordCase> records = {
        {Constant::SETTINGS_FILE, {7, 3, "abc", "background03"}},
        // The won level 2 of the save before means level 3 as well.
        {Constant::GAME_ON_PROGRESS_FILE, {9, 3, "abc", "background03"}},
        {TexturePackDataList::FILE_NAME, {9, 3, "ab", "background03"}},
        {BackgroundDataList::FILE_NAME, {9, 3, "abc", "background02"}},
    };
    const std::string outside = base / "outside";
    const std::string outsideBytes = *engine::ZipArchive::BuildSingleEntry(
        std::string(Constant::LOCAL_PASSWORD), std::string(Constant::DEFAULT_ENTRY),
        R"({"totalHint":99,"gameLevelIndex":0,"packs":[],"dataList":[]})");
    WriteBytes(outside, outsideBytes);
    int run = 0;
    for (const RecordCase& record : records) {
        for (const DamageCase& damage : DamageCases(outside)) {
            SCOPED_TRACE(std::string(record.name) + " " + damage.what);
            Use(base / ("run" + std::to_string(++run)));
            PlayTwoGenerations();
            damage.damage(path(record.name));
            EXPECT_EQ(Load(), record.kept);
            EXPECT_TRUE(fs::exists(fs::symlink_status(path(record.name) + ".damaged")));
            EXPECT_TRUE(engine::Files::Exists(path(record.name))) << "the copy is in place again";
            // The next start reads it as it is now, with nothing more moved aside.
            Restart();
            EXPECT_EQ(Load(), record.kept);
            ASSERT_TRUE(Settings().SaveGameSettings());
            EXPECT_EQ(Slurp(outside), outsideBytes) << "nothing written through a link";
        }
    }
}

// The game in progress and its previous copy both unreadable: the key-value store still
// knows the level reached.
TEST_F(DamagedDirectoryTest, ARecordAndItsCopyBothLostKeepTheLevelInTheStore) {
    Use(base / "both");
    PlayTwoGenerations();
    const std::string record = path(Constant::GAME_ON_PROGRESS_FILE);
    WriteBytes(record, "x");
    WriteBytes(record + std::string(RecordFile::kPreviousSuffix), "y");
    EXPECT_EQ(Load(), kLast);
}

// A store damaged or lost is rebuilt from the copy it keeps; lost with its copy too, the
// level reached comes back from the record. Nothing else in the directory changes.
TEST_F(DamagedDirectoryTest, ADamagedOrLostStoreIsRebuilt) {
    struct Case {
        const char* what;
        std::function<void(const std::string& store)> damage;
        bool storeValuesKept;
    };
    const std::vector<Case> cases = {
        {"damaged", [](const std::string& p) { WriteBytes(p, std::string(4096, 'z')); }, true},
        {"truncated", [](const std::string& p) { WriteBytes(p, Slurp(p).substr(0, 1500)); }, true},
        {"missing", [](const std::string& p) { fs::remove(p); }, true},
        {"missing with its copy",
         [](const std::string& p) {
             fs::remove(p);
             fs::remove(p + std::string(KeyValueStore::kKeptSuffix));
         },
         false},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Use(base / ("store" + std::to_string(++run)));
        PlayTwoGenerations();
        c.damage(path(KeyValueStore::kFileName));
        EXPECT_EQ(Load(), kLast);
        EXPECT_EQ(store().GetInt(StoredKeys::LEVEL_REACHED, -1), 3);
        const bool kept = c.storeValuesKept;
        EXPECT_EQ(store().GetInt(StoredKeys::OPEN_CHEST_ACCUMLATION_STAR_KEY, 0), kept ? 321 : 0);
        EXPECT_EQ(store().GetInt(StoredKeys::DAILY_DAYS, 0), kept ? 3 : 0);
        EXPECT_EQ(store().GetString(StoredKeys::CURRENT_MUSIC_ID_KEY, "default_bg"),
                  kept ? "song7" : "default_bg");
        EXPECT_EQ(store().GetInt(StoredKeys::TUT_HINT_KEY, 0), kept ? 1 : 0);
    }
}

// A directory that cannot be written: everything saved still reads, nothing on disk
// changes, saving reports failure, and the player is told once.
TEST_F(DamagedDirectoryTest, AReadOnlyDirectoryKeepsEverythingAndTellsThePlayerOnce) {
    const std::string dir = base / "ro";
    if (!MountTmpfs(dir, "size=1m,mode=0700"))
        GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
    Use(dir);
    PlayTwoGenerations();
    ASSERT_EQ(::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=1m"), 0);
    engine::Log::Clear();
    std::vector<std::string> told;
    engine::SaveFailures::SetListener(this, [&](const std::string& m) { told.push_back(m); });
    const std::string settingsBefore = Slurp(path(Constant::SETTINGS_FILE));

    EXPECT_EQ(Load(), kLast);
    EXPECT_FALSE(store().persistent());
    EXPECT_EQ(store().GetInt(StoredKeys::OPEN_CHEST_ACCUMLATION_STAR_KEY, 0), 321);
    GameSettings& settings = Settings();
    settings.totalHint = 10;
    EXPECT_FALSE(settings.SaveGameSettings());
    EXPECT_FALSE(store().SetInt(StoredKeys::OPEN_CHEST_ACCUMLATION_STAR_KEY, 400));
    // The run goes on with what it did in memory.
    EXPECT_EQ(store().GetInt(StoredKeys::OPEN_CHEST_ACCUMLATION_STAR_KEY, 0), 400);
    EXPECT_EQ(Slurp(path(Constant::SETTINGS_FILE)), settingsBefore);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(dir), std::string::npos) << told[0];
    int consoleLines = 0;
    for (const auto& line : engine::Log::Lines())
        if (line.rfind("zunder: cannot save", 0) == 0) ++consoleLines;
    EXPECT_EQ(consoleLines, 1);
    engine::SaveFailures::ClearListener(this);
}

// A full disk: a save that does not fit leaves the last one whole, and the player is told.
TEST_F(DamagedDirectoryTest, AFullDiskLeavesTheLastSaveWhole) {
    const std::string dir = base / "full";
    if (!MountTmpfs(dir, "size=256k,mode=0700"))
        GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
    Use(dir);
    PlayTwoGenerations();
    {
        std::ofstream filler(dir + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size())) filler.flush();
    }
    engine::Log::Clear();
    GameSettings& settings = Settings();
    settings.totalHint = 10;
    // A record that does not fit in what space is left, however well it packs.
    std::mt19937 random(5);
    std::string noise(400000, 'a');
    for (char& c : noise) c = static_cast<char>('0' + random() % 64);
    EXPECT_FALSE(
        RecordFile::WriteText(Constant::GAME_ON_PROGRESS_FILE, "{\"tileMaps\":\"" + noise + "\"}"));
    EXPECT_TRUE(engine::SaveFailures::Reported());
    Restart();
    fs::remove(dir + "/filler");
    EXPECT_EQ(Load(), kLast);
    EXPECT_EQ(store().GetInt(StoredKeys::OPEN_CHEST_ACCUMLATION_STAR_KEY, 0), 321);
}

}  // namespace
