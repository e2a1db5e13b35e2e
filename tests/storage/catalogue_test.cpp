/*
 * Tests how stored catalogues of picture sets and backgrounds are combined with the shipped ones
 * on loading, and what the stored file holds afterwards. Compact strings are expanded into
 * catalogues by Packs and Backgrounds and folded back by Describe, so a whole load can be compared
 * in one line. The load tests lay down records, migration flags or damage first, call Load with
 * the shipped catalogue, and then compare the result and the files. Sorting, searching and the
 * JSON form are checked on their own.
 */
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "storage/background_data_list.h"
#include "storage/pack_info.h"
#include "storage/record_file.h"
#include "storage/storage_fixture.h"
#include "storage/texture_pack_data_list.h"

namespace {

using zunder::BackgroundDataList;
using zunder::Constant;
using zunder::StoredKeys;
using zunder::TexturePackDataList;
namespace json_record = zunder::json_record;

// Catalogues written as "name:flags ..." where the flags are E (enabled) or S
// (selected), then U (unlocked), '-' for a flag that is off.
TexturePackDataList Packs(const std::string& items) {
    TexturePackDataList list;
    std::istringstream in(items);
    for (std::string item; in >> item;) {
        const std::string name = item.substr(0, item.find(':'));
        // Two characters are expected after the colon: "a:E-" gives Enable true and Unlocked false
        // for packs/a.
        const std::string flags = item.substr(item.find(':') + 1);
        auto& pack = list.packs.emplace_back();
        pack.Title = "Set " + name;
        pack.Count = 20;
        pack.Thumb1 = name + "/1";
        pack.Thumb5 = name + "/5";
        pack.Textures = "packs/" + name;
        pack.Enable = flags[0] == 'E';
        pack.Editable = true;
        pack.Unlocked = flags[1] == 'U';
    }
    return list;
}

// Undoes Packs: substr(6) drops "packs/", so Textures must be at least that long or substr throws.
// Picture fields are left out, so a changed thumbnail does not show here and needs a check of its
// own.
std::string Describe(const TexturePackDataList& list) {
    std::string out;
    for (const auto& p : list.packs)
        out += (out.empty() ? "" : " ") + p.Textures.substr(6) + ":" + (p.Enable ? "E" : "-") +
               (p.Unlocked ? "U" : "-");
    return out;
}

// Same notation as Packs, with S for Selected: "03:SU" becomes background03, selected and
// unlocked.
BackgroundDataList Backgrounds(const std::string& items) {
    BackgroundDataList list;
    std::istringstream in(items);
    for (std::string item; in >> item;) {
        const std::string number = item.substr(0, item.find(':'));
        const std::string flags = item.substr(item.find(':') + 1);
        auto& b = list.dataList.emplace_back();
        b.Id = "background" + number;
        b.ThumbImage = "bg/thumb" + number;
        b.Image = "bg/full" + number;
        b.Selected = flags[0] == 'S';
        b.Unlocked = flags[1] == 'U';
    }
    return list;
}

std::string Describe(const BackgroundDataList& list) {
    std::string out;
    for (const auto& b : list.dataList)
        out += (out.empty() ? "" : " ") + b.Id.substr(10) + ":" + (b.Selected ? "S" : "-") +
               (b.Unlocked ? "U" : "-");
    return out;
}

// What the stored file holds after a load.
enum class FileAfter { ShippedText, Result, Untouched };

using CatalogueTest = StorageTest;

TEST_F(CatalogueTest, PictureSetLoadMergesAndMigrates) {
    // Shipped as a human writes it: spaced, so a verbatim copy is told apart from a rewrite.
    const std::string shipped =
        json_record::Json::parse(json_record::Dump(Packs("a:EU b:EU c:-- d:EU e:--"))).dump(2);
    TexturePackDataList changedPictures = Packs("a:-U b:-U c:-U d:-U e:EU");
    changedPictures.packs[0].Thumb1 = "a/other";
    // Before migration every set in the copy becomes unlocked and keeps its Enable: "a:-- b:E-
    // c:E-" turns into "a:-U b:EU c:EU". Sets missing from the copy come in with their shipped
    // flags, so d is EU and e stays locked. With the migration flag already set, the copy's own
    // Unlocked counts. The result follows the shipped order, and x, unknown to the shipped list,
    // disappears.
    const struct {
        const char* name;
        std::optional<TexturePackDataList> copy;
        bool migrated;
        std::string expected;
        FileAfter file;
    } cases[] = {
        {"first start", std::nullopt, false, "a:EU b:EU c:-- d:EU e:--", FileAfter::ShippedText},
        {"three of five before unlocking existed", Packs("a:-- b:E- c:E-"), false,
         "a:-U b:EU c:EU d:EU e:--", FileAfter::Result},
        {"three of five, migrated", Packs("a:-- b:E- c:E-"), true, "a:-- b:E- c:E- d:EU e:--",
         FileAfter::Result},
        {"complete migrated copy", changedPictures, true, "a:-U b:-U c:-U d:-U e:EU",
         FileAfter::Untouched},
        {"complete copy before unlocking existed", Packs("a:-- b:E- c:-- d:-- e:E-"), false,
         "a:-U b:EU c:-U d:-U e:EU", FileAfter::Result},
        {"sets gone from the shipped list are dropped", Packs("x:EU a:-U"), true,
         "a:-U b:EU c:-- d:EU e:--", FileAfter::Result},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshDirectory();
        // Set before Load, which decides by it whether to unlock; afterwards it has to read 1 in
        // each case.
        if (c.migrated) store().SetInt(Constant::TILESET_MIGRATE_UNLOCK_KEY, 1);
        if (c.copy) writeRecord("texture_packs", json_record::Dump(*c.copy));
        const std::string before = rawBytes("texture_packs");

        const TexturePackDataList loaded = TexturePackDataList::Load(shipped, store());
        EXPECT_EQ(Describe(loaded), c.expected);
        EXPECT_EQ(store().GetInt(Constant::TILESET_MIGRATE_UNLOCK_KEY, 0), 1);
        // ShippedText expects the shipped string character for character, Result the merged list
        // dumped again. Untouched compares raw bytes, so even the same content written in another
        // form would fail.
        switch (c.file) {
            case FileAfter::ShippedText:
                EXPECT_EQ(readRecord("texture_packs"), shipped);
                break;
            case FileAfter::Result:
                EXPECT_EQ(readRecord("texture_packs"), json_record::Dump(loaded));
                EXPECT_EQ(loaded.packs[0].Thumb1, loaded.packs[0].Textures.substr(6) + "/1");
                break;
            case FileAfter::Untouched:
                EXPECT_EQ(rawBytes("texture_packs"), before);
                EXPECT_EQ(loaded.packs[0].Thumb1, "a/other");
                break;
        }
    }
}

TEST_F(CatalogueTest, BackgroundLoadMergesAndMigrates) {
    const std::string shipped = json_record::Dump(Backgrounds("01:SU 02:-U 03:-- 04:--"));
    BackgroundDataList changedImage = Backgrounds("01:-U 02:-- 03:SU 04:--");
    changedImage.dataList[0].Image = "bg/other";
    // Without a copy, a stored earlier choice marks a player to migrate: the whole list is
    // unlocked and the chosen id selected, or none if the id is unknown. An unmigrated copy loses
    // its selection: 02 was selected, no earlier choice is stored, so 01 is selected, while 01 to
    // 03 are unlocked and 04 keeps its shipped lock. Once migrated, the earlier choice
    // background03 is ignored and 02 stays selected.
    const struct {
        const char* name;
        std::optional<BackgroundDataList> copy;
        std::optional<std::string> earlierChoice;
        bool migrated;
        std::string expected;
        FileAfter file;
    } cases[] = {
        {"fresh player", std::nullopt, std::nullopt, false, "01:SU 02:-U 03:-- 04:--",
         FileAfter::ShippedText},
        {"player of the earlier scheme", std::nullopt, "background03", false,
         "01:-U 02:-U 03:SU 04:-U", FileAfter::Result},
        {"earlier choice not in the list", std::nullopt, "background99", false,
         "01:-U 02:-U 03:-U 04:-U", FileAfter::Result},
        {"old copy selects the default", Backgrounds("01:-- 02:S- 03:--"), std::nullopt, false,
         "01:SU 02:-U 03:-U 04:--", FileAfter::Result},
        {"complete migrated copy", changedImage, std::nullopt, true, "01:-U 02:-- 03:SU 04:--",
         FileAfter::Untouched},
        {"short migrated copy", Backgrounds("02:SU 01:-U"), "background03", true,
         "01:-U 02:SU 03:-- 04:--", FileAfter::Result},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshDirectory();
        if (c.migrated) store().SetInt(Constant::BACKGROUND_MIGRATE_UNLOCK_KEY, 1);
        if (c.earlierChoice) store().SetString(StoredKeys::SELECT_BACKGROUND_ID, *c.earlierChoice);
        if (c.copy) writeRecord("backgrounds", json_record::Dump(*c.copy));
        const std::string before = rawBytes("backgrounds");

        const BackgroundDataList loaded = BackgroundDataList::Load(shipped, store());
        EXPECT_EQ(Describe(loaded), c.expected);
        EXPECT_EQ(store().GetInt(Constant::BACKGROUND_MIGRATE_UNLOCK_KEY, 0), 1);
        switch (c.file) {
            case FileAfter::ShippedText:
                EXPECT_EQ(readRecord("backgrounds"), shipped);
                break;
            case FileAfter::Result:
                EXPECT_EQ(readRecord("backgrounds"), json_record::Dump(loaded));
                break;
            case FileAfter::Untouched:
                EXPECT_EQ(rawBytes("backgrounds"), before);
                EXPECT_EQ(loaded.dataList[0].Image, "bg/other");
                break;
        }
    }
}

TEST_F(CatalogueTest, DamagedCopyFallsBackToTheShippedCatalogue) {
    const std::string packs = json_record::Dump(Packs("a:EU b:--"));
    const std::string backgrounds = json_record::Dump(Backgrounds("01:SU 02:--"));
    // Only the picture sets count as migrated. The backgrounds do not, and 02 still stays locked
    // below, so a damaged copy is treated as no copy at all and not as one to unlock.
    store().SetInt(Constant::TILESET_MIGRATE_UNLOCK_KEY, 1);
    // Valid JSON, but Enable is a number where a boolean is needed; that is enough to refuse the
    // whole record.
    writeRecord("texture_packs", R"({"packs":[{"Textures":"packs/a","Enable":1}]})");
    writeRaw("backgrounds", "PK\x03\x04 cut short");
    writeRecord("game_settings", "{}");
    const std::string settingsBefore = rawBytes("game_settings");

    EXPECT_EQ(Describe(TexturePackDataList::Load(packs, store())), "a:EU b:--");
    EXPECT_EQ(Describe(BackgroundDataList::Load(backgrounds, store())), "01:SU 02:--");
    EXPECT_TRUE(exists("texture_packs.damaged"));
    EXPECT_EQ(rawBytes("backgrounds.damaged"), "PK\x03\x04 cut short");
    EXPECT_EQ(readRecord("texture_packs"), packs);
    EXPECT_EQ(readRecord("backgrounds"), backgrounds);
    EXPECT_EQ(rawBytes("game_settings"), settingsBefore);
}

TEST_F(CatalogueTest, LosingTheKeyValueStoreRunsNoMigrationAgain) {
    // The locks on b and c matter: a second migration would turn them into "b:-U c:EU".
    const std::string packs = json_record::Dump(Packs("a:EU b:-- c:E-"));
    const std::string backgrounds = json_record::Dump(Backgrounds("01:SU 02:-- 03:--"));
    // Each step runs after the database files are gone, so the first only confirms the absence
    // (removing a missing path is not an error), and the others put something else in its place.
    const struct {
        const char* name;
        std::function<void(const std::string&)> lose;
    } cases[] = {
        {"deleted", [](const std::string& kv) { std::filesystem::remove(kv); }},
        {"damaged", [](const std::string& kv) { std::ofstream(kv) << std::string(4096, '#'); }},
        {"empty", [](const std::string& kv) { std::ofstream(kv, std::ios::trunc); }},
        {"a directory",
         [](const std::string& kv) {
             std::filesystem::remove(kv);
             std::filesystem::create_directory(kv);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshDirectory();
        ASSERT_EQ(Describe(TexturePackDataList::Load(packs, store())), "a:EU b:-- c:E-");
        ASSERT_EQ(Describe(BackgroundDataList::Load(backgrounds, store())), "01:SU 02:-- 03:--");
        zunder::GameSettings settings = zunder::GameSettings::Load(store());
        // Not the default: a fresh record gives timeMode true, so reading false later proves that
        // the saved settings outlived the store.
        settings.timeMode = false;
        settings.SaveGameSettings();
        const std::string kv = path("kv.sqlite3");
        // SQLite can hold commits in the -wal file before they reach the database, so it and its
        // -shm index go too; otherwise earlier values could come back.
        for (const std::string& file : {kv, kv + "-wal", kv + "-shm"})
            std::filesystem::remove(file);
        // The next run opens whatever is left of the store.
        const std::string here = engine::DataDirectory::Path();
        // Calling store() with the data directory elsewhere moves off the old database, so once
        // the path is put back the next store() has to open what lose left behind.
        engine::DataDirectory::SetPath(dir / "elsewhere");
        store();
        c.lose(kv);
        engine::DataDirectory::SetPath(here);

        // The migration flags were lost with the store, so the locks still in place show that
        // something outside it marks the records as migrated.
        EXPECT_EQ(Describe(TexturePackDataList::Load(packs, store())), "a:EU b:-- c:E-");
        EXPECT_EQ(Describe(BackgroundDataList::Load(backgrounds, store())), "01:SU 02:-- 03:--");
        EXPECT_FALSE(zunder::GameSettings::Load(store()).timeMode);
        EXPECT_EQ(
            json_record::Parse<TexturePackDataList>(readRecord("texture_packs"))->packs.size(), 3u);
        EXPECT_EQ(Describe(*json_record::Parse<TexturePackDataList>(readRecord("texture_packs"))),
                  "a:EU b:-- c:E-");
        EXPECT_EQ(Describe(*json_record::Parse<BackgroundDataList>(readRecord("backgrounds"))),
                  "01:SU 02:-- 03:--");
    }
}

TEST_F(CatalogueTest, DirectoryInPlaceOfARecordIsMovedAsideAndTheRecordSavesAgain) {
    // The inner directory makes the obstacle non-empty, so a plain remove could not clear it, and
    // it shows later that the contents were moved and not deleted.
    for (const char* name : {"texture_packs", "game_settings", "game_on_progress"})
        std::filesystem::create_directories(path(name) + "/inside");
    // The first name for moved-aside data is taken, which pushes game_settings on to the suffix
    // -2.
    std::filesystem::create_directories(path("game_settings.damaged") + "/older");
    EXPECT_EQ(Describe(TexturePackDataList::Load(json_record::Dump(Packs("a:EU")), store())),
              "a:EU");
    EXPECT_TRUE(zunder::GameSettings::Load(store()).timeMode);
    EXPECT_TRUE(zunder::RecordFile::WriteText("game_on_progress", "{}"));
    for (const char* name : {"texture_packs", "game_settings", "game_on_progress"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(path(name))) << name;
        EXPECT_TRUE(std::filesystem::is_directory(path(name) + ".damaged/inside") ||
                    std::filesystem::is_directory(path(name) + ".damaged-2/inside"))
            << name;
    }
    EXPECT_TRUE(engine::Log::Contains(
        "game_settings cannot be read (a directory); moved aside as game_settings.damaged-2"));
    EXPECT_EQ(readRecord("game_on_progress"), "{}");
}

TEST_F(CatalogueTest, UnreadableShippedCatalogueKeepsThePlayersCopy) {
    store().SetInt(Constant::TILESET_MIGRATE_UNLOCK_KEY, 1);
    writeRecord("texture_packs", json_record::Dump(Packs("a:-U")));
    const std::string before = rawBytes("texture_packs");
    // The shipped text is cut-off JSON. The copy is returned alone and not saved; merging it with
    // an empty list would drop the player's sets as unknown.
    EXPECT_EQ(Describe(TexturePackDataList::Load("{\"packs\":", store())), "a:-U");
    EXPECT_EQ(rawBytes("texture_packs"), before);
    // With neither a shipped list nor a copy the result is empty, and it must not be written, or
    // an empty catalogue would pass for the player's copy.
    EXPECT_EQ(Describe(BackgroundDataList::Load("", store())), "");
    EXPECT_FALSE(exists("backgrounds"));
}

TEST_F(CatalogueTest, SearchMatchesTheIdentityExactly) {
    // Two sets share packs/b, and the first one is the match. The probe has only Textures filled
    // in, so the other fields take no part.
    TexturePackDataList list = Packs("a:-- b:EU b:--");
    zunder::TexturePack probe;
    probe.Textures = "packs/b";
    EXPECT_EQ(TexturePackDataList::SearchPack(list.packs, probe), &list.packs[1]);
    probe.Textures = "packs/B";
    EXPECT_EQ(TexturePackDataList::SearchPack(list.packs, probe), nullptr);

    BackgroundDataList backgrounds = Backgrounds("01:-- 02:--");
    zunder::BackgroundData wanted;
    wanted.Id = "background02";
    EXPECT_EQ(BackgroundDataList::SearchBackground(backgrounds.dataList, wanted),
              &backgrounds.dataList[1]);
    wanted.Id = "Background02";
    EXPECT_EQ(BackgroundDataList::SearchBackground(backgrounds.dataList, wanted), nullptr);
}

TEST(BackgroundSort, HighestNumberFirstOrStoredOrder) {
    // Leading zeros do not count, so 2 and 002 tie, and the 30-digit number ranks highest though
    // it exceeds 64 bits. One id without plain digits after the name, such as sunset, background
    // or background-5, leaves the entire list in its stored order.
    const struct {
        std::vector<std::string> ids;
        std::vector<std::string> expected;
    } cases[] = {
        {{"background01", "background10", "background02"},
         {"background10", "background02", "background01"}},
        // Equal numbers keep their order; numbers longer than any integer type still compare.
        {{"background2", "background002", "background123456789012345678901234567890"},
         {"background123456789012345678901234567890", "background2", "background002"}},
        {{"background01", "sunset", "background05"}, {"background01", "sunset", "background05"}},
        {{"background01", "background", "background05"},
         {"background01", "background", "background05"}},
        {{"background01", "background-5", "background05"},
         {"background01", "background-5", "background05"}},
        {{}, {}},
    };
    engine::Log::SetQuiet(true);
    for (const auto& c : cases) {
        BackgroundDataList list;
        for (const auto& id : c.ids) list.dataList.push_back({id, "", "", false, false});
        list.SortByIdNumber();
        std::vector<std::string> ids;
        for (const auto& b : list.dataList) ids.push_back(b.Id);
        EXPECT_EQ(ids, c.expected);
    }
    engine::Log::SetQuiet(false);
}

TEST(Records, JsonKeepsDeclarationOrderAndUtf8) {
    // Fields left unset are written too, as empty strings or false, and the two UTF-8 bytes of the
    // accented letter go out as they are, not as an escape.
    zunder::TexturePack pack;
    pack.Title = "Caf\xc3\xa9";
    pack.Count = 3;
    pack.Textures = "packs/food";
    pack.Unlocked = true;
    EXPECT_EQ(json_record::Dump(pack),
              "{\"Title\":\"Caf\xc3\xa9\",\"Count\":3,\"Thumb1\":\"\",\"Thumb2\":\"\","
              "\"Thumb3\":\"\",\"Thumb4\":\"\",\"Thumb5\":\"\",\"Textures\":\"packs/food\","
              "\"Enable\":false,\"Editable\":false,\"Unlocked\":true}");
    EXPECT_EQ(json_record::Dump(Backgrounds("07:S-")),
              R"({"dataList":[{"Id":"background07","ThumbImage":"bg/thumb07",)"
              R"("Image":"bg/full07","Selected":true,"Unlocked":false}]})");

    const auto info =
        zunder::PackInfo::Parse(R"({"paths":["fruit/apple","fruit/pear"],"x":1})", "packs/fruit");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->paths, (std::vector<std::string>{"fruit/apple", "fruit/pear"}));
    engine::Log::SetQuiet(true);
    // One element of the wrong type refuses the whole list, whereas the unknown key x above was
    // ignored. Quiet mode still records lines, which is why the message can be found afterwards.
    EXPECT_FALSE(zunder::PackInfo::Parse(R"({"paths":["a",3]})", "packs/bad"));
    engine::Log::SetQuiet(false);
    EXPECT_TRUE(engine::Log::Contains("packs/bad: paths: expected a string"));
}

TEST_F(CatalogueTest, ShippedCataloguesComeFromTheResources) {
    TempDirectory resources;
    std::filesystem::create_directories(resources.path() / "Tiles/fruit");
    std::ofstream(resources / "texture_packs.json") << json_record::Dump(Packs("a:EU b:--"));
    std::ofstream(resources / "Tiles/fruit/pack.json") << R"({"paths":["Tiles/fruit/apple"]})";
    // Built once the files are in place. Load finds texture_packs.json under this root, and a pack
    // is named by its path without the .json ending.
    const engine::Resources shipped(resources.path());

    EXPECT_EQ(Describe(TexturePackDataList::Load(shipped, store())), "a:EU b:--");
    EXPECT_EQ(zunder::PackInfo::Load(shipped, "Tiles/fruit/pack")->paths,
              std::vector<std::string>{"Tiles/fruit/apple"});
    EXPECT_FALSE(zunder::PackInfo::Load(shipped, "Tiles/none/pack"));
    // No shipped backgrounds at all: an empty catalogue and nothing written.
    EXPECT_EQ(Describe(BackgroundDataList::Load(shipped, store())), "");
    EXPECT_FALSE(exists("backgrounds"));
}

}  // namespace
