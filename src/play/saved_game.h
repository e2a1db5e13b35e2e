#pragma once

#include <optional>
#include <vector>

#include "play/game_on_progress.h"

namespace engine {
class KeyValueStore;
}

namespace zunder {

struct GameLevel;
struct LevelSession;

// The level kept between runs: the three records a level leaves ("game_on_progress"), and
// reading it back for Play.
class SavedGame {
  public:
    // What Play finds.
    struct Stored {
        enum class Status { Missing, Damaged, Ok };
        Status status = Status::Missing;
        GameOnProgress record;
        // The level a damaged record still names, when that much could be read.
        std::optional<int> levelIndex;
        // The level Play deals next by the key-value store, which keeps it beside the
        // record: all that is left when the record and its previous copy are gone.
        std::optional<int> levelReached;
    };

    // The level reached goes to `store` beside every record, when one is given.
    explicit SavedGame(const LevelSession& session, engine::KeyValueStore* store = nullptr)
        : session_(session), store_(store) {}

    // The level in play, to be rebuilt exactly; with time mode on and no time used yet, or
    // none left, it is kept as one to deal anew.
    void SaveGameOnProgress() const;
    // The level in play is to be dealt anew.
    void SaveCleanForReplayGameOnProgress() const;
    // The level in play was won.
    void SaveCleanForGameFinished() const;
    // The level at that index is to be dealt anew.
    void SaveCleanForReplayGameOnProgress(int currentGameIndex, const GameLevel* level) const;

    // Whether the session's index names a level of its catalogue; logged when not. The
    // level's own end and a burst write their record only then.
    bool NamesALevel() const;

    std::vector<TileMap> GenTileMaps() const;
    std::vector<board::MatchMap> GetMatchMaps() const;
    std::vector<BoomMap> GenBoomMaps() const;

    // The stored record. One that cannot be read is moved aside and its previous copy read
    // instead; without one it is reported damaged, with the level it names when that much
    // can be read. The level reached comes from `store` when one is given.
    static Stored Load(const engine::KeyValueStore* store = nullptr);

    // What Play does with a stored record, in a catalogue of `levels` levels: deal a level
    // anew, rebuild the saved one (when it still fits), or show the grand finish.
    struct PlayChoice {
        enum class Action { DealAnew, Restore, GrandFinish };
        Action action = Action::DealAnew;
        // The level dealt, rebuilt or last won; it may lie outside the catalogue for a
        // damaged or foreign record, which then deals the first level.
        int levelIndex = 0;
    };
    static PlayChoice Choose(const Stored& stored, int levels);
    // Moves the stored record aside: it does not fit the game (another version, a
    // changed catalogue, a hand edit). True when its previous copy took its place, for
    // Play to look again.
    static bool Discard(const std::string& why);
    // The level Play deals next after `record`, as kept in the key-value store.
    static int LevelReachedBy(const GameOnProgress& record);
    // A store that lost its copy of the level reached gets it back from the record.
    static void RebuildStore(engine::KeyValueStore& store);
    // The level index of the stored record; 0 without one.
    static int GetSaveLevelIndex();

  private:
    void Write(const GameOnProgress& record) const;

    const LevelSession& session_;
    engine::KeyValueStore* store_;
};

}  // namespace zunder
