/*
 * Turns the running session into a GameOnProgress record on disk and turns such a record back into
 * a decision for Play. The save methods differ in what they fill in, and all go through Write,
 * which also notes the level reached in the key-value store. On the way back, Load reads the
 * record or its previous copy, and Choose decides from the result alone whether to deal, restore
 * or show the grand finish. The flags gameLoad and gameFinished together with totalStar carry that
 * decision, so writers and Choose must agree on them.
 */
#include "play/saved_game.h"

#include <algorithm>
#include <climits>

#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/storage/key_value_store.h"
#include "engine/text/translation.h"
#include "play/bomb_controller.h"
#include "play/game_level.h"
#include "play/level_session.h"
#include "storage/constant.h"
#include "storage/json_record_mapping.h"
#include "storage/record_file.h"

namespace zunder {

namespace {

// Only the level index of a record that is otherwise unreadable.
struct LevelIndexOnly {
    // Stays -1 when no index was read; the readers accept only 0 and above.
    int gameLevelIndex = -1;
};
ZUNDER_JSON_RECORD_READ(LevelIndexOnly, gameLevelIndex)

}  // namespace

// The store is updated even when the file could not be written, so the level reached can outlive a
// failed save.
void SavedGame::Write(const GameOnProgress& record) const {
    if (!RecordFile::Save(Constant::GAME_ON_PROGRESS_FILE, record))
        engine::Log::Write("the game in progress could not be saved");
    if (store_ != nullptr) store_->SetInt(StoredKeys::LEVEL_REACHED, LevelReachedBy(record));
}

// A won level counts as passed only with gameLoad set and at least one star: index 4 won with 2
// stars gives 5, unfinished it gives 4. Negative indexes count as 0, and the INT_MAX test keeps
// the addition from overflowing.
int SavedGame::LevelReachedBy(const GameOnProgress& record) {
    const int index = std::max(record.gameLevelIndex, 0);
    return record.gameFinished && record.gameLoad && record.totalStar > 0 && index < INT_MAX
               ? index + 1
               : index;
}

// An existing entry is left alone, even if the record says otherwise. Load can move damaged files
// aside here, just as it does for Play.
void SavedGame::RebuildStore(engine::KeyValueStore& store) {
    if (store.HasKey(StoredKeys::LEVEL_REACHED)) return;
    const Stored stored = Load();
    int level = 0;
    if (stored.status == Stored::Status::Ok) {
        level = LevelReachedBy(stored.record);
    } else if (stored.levelIndex) {
        // A damaged record tells only its index, not whether the level was won, so the index is
        // taken as it is.
        level = *stored.levelIndex;
    } else {
        // Nothing is known, so the key stays absent and a later call can try again.
        return;
    }
    store.SetInt(StoredKeys::LEVEL_REACHED, level);
}

bool SavedGame::NamesALevel() const {
    if (session_.HasCurrentLevel()) return true;
    engine::Log::Write("no level " + std::to_string(session_.currentGameIndex) + " to deal");
    return false;
}

void SavedGame::SaveGameOnProgress() const {
    const LevelTimer& timer = session_.timer;
    GameOnProgress record;
    // In time mode the remaining time must lie strictly between 0 and the total: of 120 seconds,
    // 45 left makes the level restorable, while 120 or 0 does not. Without time mode it can be
    // restored whatever the timer says.
    record.gameLoad =
        !session_.timeMode || (timer.remainTime > 0 && timer.remainTime < timer.totalTime);
    if (!record.gameLoad) engine::Log::Write(engine::TextId("GAME NOT LOAD!!!"));
    record.gameLevelIndex = session_.currentGameIndex;
    record.textureIndex = session_.texturePackIndex;
    record.gameFinished = false;
    record.timeRemain = timer.remainTime;
    record.totalStar = session_.starCollected;
    record.tileMaps = GenTileMaps();
    record.matchMaps = GetMatchMaps();
    record.boomMaps = GenBoomMaps();
    Write(record);
}

void SavedGame::SaveCleanForReplayGameOnProgress(int currentGameIndex,
                                                 const GameLevel* level) const {
    // Flags, stars and the three maps keep the record's defaults, as no board is to be rebuilt.
    // Without a level the time is 0.
    GameOnProgress record;
    record.gameLevelIndex = currentGameIndex;
    record.textureIndex = session_.texturePackIndex;
    record.timeRemain = level ? level->limitTime : 0;
    Write(record);
}

void SavedGame::SaveCleanForReplayGameOnProgress() const {
    SaveCleanForReplayGameOnProgress(session_.currentGameIndex, session_.CurrentLevelOrNull());
}

void SavedGame::SaveCleanForGameFinished() const {
    GameOnProgress record;
    // Both flags are needed: Choose looks at gameLoad and the stars before it looks at
    // gameFinished. No maps are stored, since a won board is not restored.
    record.gameLoad = true;
    record.gameFinished = true;
    record.gameLevelIndex = session_.currentGameIndex;
    record.textureIndex = session_.texturePackIndex;
    record.timeRemain = session_.timer.remainTime;
    record.totalStar = session_.starCollected;
    Write(record);
}

// Tiles are grouped by key, in the order of the session's index. A tile that no longer has a cell
// is left out.
std::vector<TileMap> SavedGame::GenTileMaps() const {
    std::vector<TileMap> tiles;
    if (const board::ObjectKeyIndexes* keys = session_.objectKeyIndexes()) {
        for (const board::ObjectKeyIndex& entry : *keys)
            for (const auto& tile : entry.tiles)
                if (tile->cell)
                    tiles.push_back({entry.Key, tile->cell->Position(), tile->cell->Neighbour});
    }
    return tiles;
}

std::vector<board::MatchMap> SavedGame::GetMatchMaps() const {
    std::vector<board::MatchMap> pairs;
    if (const board::PairMatches* matches = session_.pairMatches()) {
        // Both cells of each pair must be set, as they are read without a check.
        for (const board::PairMatch& pair : *matches)
            pairs.push_back({pair.minCell->CellIndex, pair.maxCell->CellIndex, pair.PairKey});
    }
    return pairs;
}

std::vector<BoomMap> SavedGame::GenBoomMaps() const {
    std::vector<BoomMap> bombs;
    for (size_t i = 0; i < session_.spawnBomb.size(); ++i) {
        // Works on a copy, so saving leaves the session's own map untouched.
        BoomMap map = *session_.spawnBomb[i];
        const engine::Node* node =
            i < session_.arrayBomb.size() ? session_.arrayBomb[i].get() : nullptr;
        const BombController* bomb = node ? node->GetBehaviour<BombController>() : nullptr;
        // The position is taken from the live tile only if the node in the same slot still carries
        // this very map and its tile has a cell. Otherwise the position already in the map is
        // kept.
        if (bomb && bomb->GetBoomMap() == session_.spawnBomb[i] && bomb->tile && bomb->tile->cell)
            map.position = bomb->tile->cell->Position();
        bombs.push_back(map);
    }
    bombs.insert(bombs.end(), session_.boomMaps.begin(), session_.boomMaps.end());
    return bombs;
}

// Not a pure read: a record that fails to parse is moved aside on disk, and its previous copy
// takes its place.
SavedGame::Stored SavedGame::Load(const engine::KeyValueStore* store) {
    Stored stored;
    if (store != nullptr && store->HasKey(StoredKeys::LEVEL_REACHED))
        stored.levelReached = std::max(store->GetInt(StoredKeys::LEVEL_REACHED, 0), 0);
    RecordFile::Text read = RecordFile::ReadText(Constant::GAME_ON_PROGRESS_FILE);
    // Two tries cover the record and its previous copy; if both fail to parse, the loop ends with
    // the status Damaged.
    for (int tries = 0; tries < 2 && read.status == RecordFile::Status::Ok; ++tries) {
        std::string error;
        if (auto record = json_record::ReadText<GameOnProgress>(
                read.text, json_record::Mode::Strict, &error)) {
            stored.status = Stored::Status::Ok;
            stored.record = std::move(*record);
            return stored;
        }
        stored.status = Stored::Status::Damaged;
        const auto index = json_record::ReadText<LevelIndexOnly>(
            read.text, json_record::Mode::Lenient, nullptr, "game in progress");
        // The first index found wins, so the record's own number goes before that of its older
        // copy.
        if (index && index->gameLevelIndex >= 0 && !stored.levelIndex)
            stored.levelIndex = index->gameLevelIndex;
        // The bad file has to leave its place before the previous copy can take it.
        RecordFile::MoveAside(Constant::GAME_ON_PROGRESS_FILE, error);
        read = RecordFile::UsePrevious(Constant::GAME_ON_PROGRESS_FILE);
    }
    if (read.status == RecordFile::Status::Damaged) stored.status = Stored::Status::Damaged;
    return stored;
}

SavedGame::PlayChoice SavedGame::Choose(const Stored& stored, int levels) {
    using Action = PlayChoice::Action;
    if (stored.status != Stored::Status::Ok) {
        // What could be read of a damaged record, or else the store's copy, still says
        // which level the player was on.
        const int index = stored.levelIndex.value_or(stored.levelReached.value_or(0));
        // Winning the last of 20 levels stores 20 as the level reached, which ends here as the
        // grand finish for index 19. With an empty catalogue the index is passed on unchanged.
        if (index >= levels && levels > 0) return {Action::GrandFinish, levels - 1};
        return {Action::DealAnew, index};
    }
    const GameOnProgress& record = stored.record;
    const int index = record.gameLevelIndex;
    // Only a won last level leads past the catalogue's end.
    if (index >= levels && levels > 0) return {Action::GrandFinish, levels - 1};
    // Tested before gameFinished, so a record marked as won but without stars deals the same level
    // again.
    if (!record.gameLoad || record.totalStar == 0) return {Action::DealAnew, index};
    if (record.gameFinished) {
        // In a catalogue of 20, a won index 19 leads to the grand finish and a won index 7 deals
        // index 8.
        if (index + 1 >= levels) return {Action::GrandFinish, index};
        return {Action::DealAnew, index + 1};
    }
    return {Action::Restore, index};
}

bool SavedGame::Discard(const std::string& why) {
    RecordFile::MoveAside(Constant::GAME_ON_PROGRESS_FILE, why);
    return RecordFile::UsePrevious(Constant::GAME_ON_PROGRESS_FILE).status ==
           RecordFile::Status::Ok;
}

// A lenient look at the index alone: unlike Load it moves no files and ignores the previous copy.
// A missing, unreadable or negative index gives 0.
int SavedGame::GetSaveLevelIndex() {
    const RecordFile::Text read = RecordFile::ReadText(Constant::GAME_ON_PROGRESS_FILE);
    if (read.status != RecordFile::Status::Ok) return 0;
    const auto index = json_record::ReadText<LevelIndexOnly>(read.text, json_record::Mode::Lenient,
                                                             nullptr, "game in progress");
    return index && index->gameLevelIndex >= 0 ? index->gameLevelIndex : 0;
}

}  // namespace zunder
