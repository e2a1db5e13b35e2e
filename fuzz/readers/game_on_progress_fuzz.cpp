// Arbitrary bytes as the saved level's text: read, held to a board, checked against it and
// written back; and as the file in the data directory, with the level reached in the store,
// as Play reads them.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/storage/key_value_store.h"
#include "engine/storage/zip_archive.h"
#include "fuzz_data_directory.h"
#include "play/game_level.h"
#include "play/game_on_progress.h"
#include "play/saved_game.h"
#include "storage/constant.h"
#include "storage/json_record_mapping.h"
#include "storage/record_file.h"

namespace {

using namespace zunder;

std::vector<GameLevel> Levels() {
    std::vector<GameLevel> levels;
    for (const auto& [rows, columns] : {std::pair{4, 4}, {1, 2}, {0, 0}, {8, 12}}) {
        GameLevel level;
        level.totalRow = rows;
        level.totalColumn = columns;
        level.itemRepeat = 2;
        level.limitTime = 90;
        levels.push_back(level);
    }
    return levels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [choice, bytes] = fuzzing::Split(data, size);
    fuzzing::DataDirectory();
    engine::Log::Clear();
    if (choice % 2 == 0) {
        const auto record = json_record::ReadText<GameOnProgress>(bytes, json_record::Mode::Strict);
        if (!record) return 0;
        static const std::vector<GameLevel> levels = Levels();
        for (const GameLevel& level : levels) {
            GameOnProgress bounded = *record;
            bounded.BoundTo(level);
            if (bounded.boomMaps.size() > static_cast<std::size_t>(std::max(level.Cells(), 0)))
                abort();
            // Only a level the deal can lay out is checked, as Play does.
            if (!level.CannotBeDealt()) (void)bounded.MisfitFor(level);
        }
        (void)SavedGame::LevelReachedBy(*record);
        const std::string dumped = json_record::Dump(*record);
        const auto again = json_record::ReadText<GameOnProgress>(dumped, json_record::Mode::Strict);
        if (!again || json_record::Dump(*again) != dumped) {
            std::fprintf(stderr, "the saved level does not survive a write and read\n");
            abort();
        }
        return 0;
    }
    // The file, its previous copy and the store's level, all from the same bytes.
    engine::KeyValueStore& store = engine::KeyValueStore::Shared();
    RecordFile::WriteText(Constant::GAME_ON_PROGRESS_FILE, bytes);
    RecordFile::WriteText(Constant::GAME_ON_PROGRESS_FILE, bytes.substr(bytes.size() / 2));
    store.SetString(StoredKeys::LEVEL_REACHED, bytes.substr(0, 16));
    const SavedGame::Stored stored = SavedGame::Load(&store);
    const SavedGame::PlayChoice play = SavedGame::Choose(stored, 5);
    if (stored.status != SavedGame::Stored::Status::Ok && play.levelIndex < 0) abort();
    SavedGame::RebuildStore(store);
    return 0;
}
