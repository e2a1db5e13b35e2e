#include "catalogue_player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "board/cell_geometry.h"
#include "board/random_source.h"
#include "customise/sound_manager.h"
#include "engine/app/headless_game.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/storage/data_directory.h"
#include "engine/ui/canvas.h"
#include "play/game_context.h"
#include "play/game_on_progress.h"
#include "play/game_scene.h"
#include "play/level_controller.h"
#include "rewards/calendar.h"
#include "storage/constant.h"
#include "storage/game_settings.h"
#include "storage/record_file.h"
#include "storage/stored_keys.h"
#include "ui/panel_lost_controller.h"
#include "ui/shell_panels.h"

namespace player {

namespace {

constexpr int kGameScene = 2;
// Frames of the fake clock: short enough that a bomb goes off and a tap lands within a
// twentieth of a second of their moment, long enough to play the catalogue quickly.
constexpr double kFrame = 1.0 / 20;
constexpr double kFindSeconds = 1.2;
constexpr double kTapSeconds = 0.3;
// How long Play may take to bring the level in, and how long the lost panel may take to
// come in after the level halted (a bomb's burst shows it a second later).
constexpr double kStartSeconds = 5;
constexpr double kPanelSeconds = 3;
// A level that neither ends nor lets the player go on is given up this long after its
// limit.
constexpr double kGraceSeconds = 60;

// A data directory of its own for the player, gone when it is done.
class ScratchDirectory {
  public:
    ScratchDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zunder-player-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a data directory");
        path_ = pattern;
        engine::DataDirectory::SetPath(path_.string());
    }
    ~ScratchDirectory() {
        engine::DataDirectory::SetPath("");
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  private:
    std::filesystem::path path_;
};

// Each level gets its own seed, so a range of levels plays as it does in the whole run.
std::uint64_t LevelSeed(std::uint64_t seed, int index) {
    std::uint64_t z = seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(index) + 1;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int ParseWhole(const std::string& text, const std::string& what) {
    std::size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || text.empty() || value < 0 || value > std::numeric_limits<int>::max())
        throw std::invalid_argument(what + " needs a whole number, not '" + text + "'");
    return static_cast<int>(value);
}

// One level played through the game scene of a headless game.
class LevelRun {
  public:
    LevelRun(engine::HeadlessGame& game, const PlayerOptions& options, int index,
             const std::optional<std::vector<zunder::GameLevel>>& catalogue)
        : game_(game),
          options_(options),
          index_(index),
          rng_(LevelSeed(options.seed, index) ^ 0x5bd1e995u) {
        StartScene(catalogue);
    }

    int CatalogueSize() {
        return static_cast<int>(controller().session().catalogue.gameLevels.size());
    }

    LevelResult Play() {
        const zunder::GameLevel level = controller().session().catalogue.gameLevels.at(index_);
        result_.level = level.number;
        result_.columns = level.totalColumn;
        result_.rows = level.totalRow;
        result_.rule = level.scroll;
        result_.limitTime = level.limitTime;
        if (!PressPlay()) {
            result_.lostBy = "stuck";
            return result_;
        }
        // Without the shuffle booster such a deal cannot be played at all.
        result_.dealtWithoutPair = Pairs().empty();
        const double giveUp = level.limitTime + kGraceSeconds;
        // The frame that handles the second tap of a match is already part of the search
        // for the next pair.
        double spent = 0;
        while (!Over() && session().timer.progressTime < giveUp) {
            if (!Wait(kFindSeconds, spent)) break;
            spent = 0;
            const std::optional<Pair> pair = ChoosePair();
            if (!pair) continue;  // nothing to join: the reshuffle is under way
            if (!Wait(kTapSeconds)) break;
            Tap(*pair->first);
            if (!Wait(kTapSeconds)) break;
            const int defused = BombsOn(*pair->first) + BombsOn(*pair->second);
            const int tilesBefore = Tiles();
            const auto placesBefore = Places();
            Tap(*pair->second);
            Frames(1);
            spent = kFrame;
            if (Tiles() < tilesBefore) {
                ++result_.matches;
                result_.bombsDefused += defused;
                last_ = {pair->second->Column, pair->second->Row};
            }
            if (Reshuffled(placesBefore)) ++result_.reshuffles;
        }
        Finish();
        return result_;
    }

  private:
    struct Pair {
        board::Cell* first = nullptr;
        board::Cell* second = nullptr;
    };

    zunder::GameScene& scene() { return *static_cast<zunder::GameScene*>(game_.context().scene()); }
    zunder::LevelController& controller() { return *scene().controller(); }
    zunder::LevelSession& session() { return controller().session(); }
    ui::ShellPanels& shell() { return scene().shell(); }
    board::PairMatches& Pairs() { return *session().pairMatches(); }

    void StartScene(const std::optional<std::vector<zunder::GameLevel>>& catalogue) {
        // The player is on this level: the record a lost or replayed level leaves.
        zunder::GameOnProgress record;
        record.gameLevelIndex = index_;
        zunder::RecordFile::Save(zunder::Constant::GAME_ON_PROGRESS_FILE, record);
        // Today's daily reward is taken: the calendar does not open over the home panel.
        game_.context().keyValueStore().SetString(
            "daily_last_day",
            std::to_string(rewards::calendar::PackLocal(game_.clock().WallSeconds())));
        // The booster lessons are behind the player: the first levels start at once.
        for (const auto key :
             {zunder::StoredKeys::TUT_HINT_KEY, zunder::StoredKeys::TUT_RANDOM_KEY,
              zunder::StoredKeys::TUT_CHANGE_IMAGE_KEY, zunder::StoredKeys::TUT_REMOVE_BOMB_KEY})
            game_.context().keyValueStore().SetInt(key, 1);
        engine::Log::Clear();
        board::Util::Seed(LevelSeed(options_.seed, index_));
        game_.LoadScene(kGameScene);
        game_.Run(0.1);
        if (catalogue) controller().session().catalogue.gameLevels = *catalogue;
    }

    // Play on the home panel, then frames until the level runs.
    bool PressPlay() {
        TapElement(shell().home().btnPlayPause);
        for (double waited = 0; waited < kStartSeconds; waited += kFrame) {
            Frames(1);
            if (session().gameBoard() && session().timer.Playing()) return true;
        }
        return false;
    }

    void TapElement(const engine::NodeRef& element) {
        const engine::Rect r = engine::Canvas::BoundsInCanvas(*element);
        game_.Tap(game_.context().screen().CanvasToWindow({r.x + r.w / 2, r.y + r.h / 2}));
    }

    // A tap on the middle of a cell's square, where the tile is or is about to be.
    void Tap(const board::Cell& cell) {
        const zunder::BoardLayout& layout = controller().data().layout;
        const zunder::GameLevel& level = session().level;
        const engine::Vec3 local = board::CellGeometry{layout.tileSize, layout.spacing}.CellCentre(
            level.totalColumn, level.totalRow, {cell.Column, cell.Row});
        const engine::Vec3 origin = scene().nodes().boardTransform->WorldPosition();
        const engine::Vec3 screen =
            game_.context().WorldToScreen({origin.x + local.x, origin.y + local.y, origin.z});
        game_.Tap({screen.x, screen.y});
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) game_.Frame(kFrame);
    }

    // Lets play run for a span of the player's time; false once the level is over.
    bool Wait(double seconds, double spent = 0) {
        for (double left = seconds * options_.pace - spent; left > 1e-9; left -= kFrame) {
            game_.Frame(std::min(kFrame, left));
            if (Over()) return false;
        }
        return !Over();
    }

    bool Over() {
        const int status = session().timer.gamePlayStatus;
        return status != zunder::LevelTimer::GAME_PLAYING || Tiles() == 0;
    }

    int Tiles() {
        const board::ObjectKeyIndexes* keys = session().objectKeyIndexes();
        if (!keys) return 0;
        int count = 0;
        for (const auto& entry : *keys) count += static_cast<int>(entry.tiles.size());
        return count;
    }

    // Where every tile is.
    std::map<const board::TileGO*, std::pair<int, int>> Places() {
        std::map<const board::TileGO*, std::pair<int, int>> places;
        for (const auto& entry : *session().objectKeyIndexes())
            for (const auto& tile : entry.tiles)
                if (tile->cell) places[tile.get()] = {tile->cell->Column, tile->cell->Row};
        return places;
    }

    // Whether the tiles were shuffled since `before`, as a player sees it: a shift slides
    // tiles along their row or column, a reshuffle moves them anywhere.
    bool Reshuffled(const std::map<const board::TileGO*, std::pair<int, int>>& before) {
        for (const auto& [tile, place] : Places()) {
            const auto it = before.find(tile);
            if (it != before.end() && it->second.first != place.first &&
                it->second.second != place.second)
                return true;
        }
        return false;
    }

    // The bombs on a cell's tile.
    int BombsOn(const board::Cell& cell) {
        int count = 0;
        for (std::size_t i = 0; i < session().arrayBomb.size(); ++i) {
            const zunder::BombController* bomb = controller().bombs().ControllerAt(i);
            if (bomb && bomb->tile && bomb->tile->cell == &cell) ++count;
        }
        return count;
    }

    // The seconds left on the most urgent bomb on a cell's tile, or none.
    std::optional<int> BombLeft(const board::Cell& cell) {
        std::optional<int> left;
        for (std::size_t i = 0; i < session().arrayBomb.size(); ++i) {
            const zunder::BombController* bomb = controller().bombs().ControllerAt(i);
            if (bomb && bomb->tile && bomb->tile->cell == &cell)
                left = std::min(left.value_or(bomb->Left()), bomb->Left());
        }
        return left;
    }

    // The tile of the most urgent bomb on the board, or none.
    const board::TileGO* UrgentBomb() {
        const board::TileGO* urgent = nullptr;
        int least = std::numeric_limits<int>::max();
        for (std::size_t i = 0; i < session().arrayBomb.size(); ++i) {
            const zunder::BombController* bomb = controller().bombs().ControllerAt(i);
            if (bomb && bomb->tile && bomb->tile->cell && bomb->Left() < least) {
                least = bomb->Left();
                urgent = bomb->tile;
            }
        }
        return urgent;
    }

    // What a player goes for: a bomb's tile when it can be joined now, the most urgent
    // first; with a bomb that cannot be joined yet, pairs close to it or to the tiles of
    // its picture, to open a way between them; else a pair close to the last one. Ties
    // are broken at random; the first pair of a level is anywhere.
    std::optional<Pair> ChoosePair() {
        const board::PairMatches& pairs = Pairs();
        if (pairs.empty()) return std::nullopt;
        std::vector<std::pair<int, int>> focus;
        if (const board::TileGO* bomb = UrgentBomb()) {
            for (const auto& entry : *session().objectKeyIndexes()) {
                if (entry.Key != bomb->key) continue;
                for (const auto& tile : entry.tiles)
                    if (tile->cell) focus.emplace_back(tile->cell->Column, tile->cell->Row);
            }
        } else if (last_) {
            focus.push_back(*last_);
        }
        auto nearness = [&focus](const board::Cell& cell) {
            double nearest = std::numeric_limits<double>::max();
            for (const auto& point : focus) nearest = std::min(nearest, Distance(cell, point));
            return focus.empty() ? 0.0 : nearest;
        };
        double best = std::numeric_limits<double>::max();
        std::vector<const board::PairMatch*> choices;
        for (const board::PairMatch& pair : pairs) {
            double score = 0;
            const std::optional<int> bombMin = BombLeft(*pair.minCell);
            const std::optional<int> bombMax = BombLeft(*pair.maxCell);
            if (bombMin || bombMax) {
                score = -1000.0 + std::min(bombMin.value_or(1000), bombMax.value_or(1000));
            } else {
                score = std::min(nearness(*pair.minCell), nearness(*pair.maxCell));
            }
            if (score < best - 1e-9) {
                best = score;
                choices.clear();
            }
            if (score <= best + 1e-9) choices.push_back(&pair);
        }
        const board::PairMatch& chosen =
            *choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(rng_)];
        // The tile nearer to where the eye is is tapped first.
        return nearness(*chosen.minCell) <= nearness(*chosen.maxCell)
                   ? Pair{chosen.minCell, chosen.maxCell}
                   : Pair{chosen.maxCell, chosen.minCell};
    }

    static double Distance(const board::Cell& cell, std::pair<int, int> point) {
        return std::abs(cell.Column - point.first) + std::abs(cell.Row - point.second);
    }

    void Finish() {
        zunder::LevelTimer& timer = session().timer;
        result_.secondsPlayed = timer.progressTime;
        result_.timeLeft = std::max(0, timer.totalTime - static_cast<int>(timer.progressTime));
        if (Tiles() == 0 || timer.gamePlayStatus == zunder::LevelTimer::GAME_FINISHED) {
            result_.cleared = true;
            return;
        }
        // A burst halts the level at once and brings the lost panel a second later.
        for (double waited = 0; waited < kPanelSeconds && !shell().lost().IsShown();
             waited += kFrame)
            Frames(1);
        if (!shell().lost().IsShown()) {
            result_.lostBy = "stuck";
        } else if (shell().lost().PanelMode() == ui::PanelLostController::PANEL_MODE_LOSED_BOMB) {
            result_.lostBy = "bomb";
            result_.bombsWentOff = 1;
        } else {
            result_.lostBy = "time";
        }
    }

    engine::HeadlessGame& game_;
    const PlayerOptions& options_;
    const int index_;
    std::mt19937_64 rng_;
    std::optional<std::pair<int, int>> last_;
    LevelResult result_;
};

}  // namespace

std::string LevelResult::Line() const {
    nlohmann::ordered_json j;
    j["level"] = level;
    j["size"] = std::to_string(columns) + "x" + std::to_string(rows);
    j["rule"] = rule;
    j["limit"] = limitTime;
    j["result"] = cleared ? "cleared" : "lost";
    if (!cleared) j["lostBy"] = lostBy;
    j["timeLeft"] = timeLeft;
    j["played"] = std::round(secondsPlayed * 10) / 10;
    j["matches"] = matches;
    j["reshuffles"] = reshuffles;
    j["bombsDefused"] = bombsDefused;
    j["bombsWentOff"] = bombsWentOff;
    if (dealtWithoutPair) j["dealtWithoutPair"] = true;
    return j.dump();
}

std::string CatalogueSummary::Line() const {
    nlohmann::ordered_json j;
    j["summary"] = true;
    j["seed"] = seed;
    j["pace"] = pace;
    j["levels"] = levels;
    j["cleared"] = cleared;
    j["lostToTime"] = lostToTime;
    j["lostToBomb"] = lostToBomb;
    j["stuck"] = stuck;
    return j.dump();
}

PlayerOptions ParsePlayerArguments(const std::vector<std::string>& arguments) {
    PlayerOptions options;
    bool catalogue = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--catalogue") {
            catalogue = true;
            continue;
        }
        if (i + 1 >= arguments.size()) throw std::invalid_argument(a + " needs a value");
        const std::string& value = arguments[++i];
        if (a == "--pace") {
            std::size_t used = 0;
            try {
                options.pace = std::stod(value, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != value.size() || !(options.pace > 0) || options.pace > 100)
                throw std::invalid_argument("--pace needs a number above 0, at most 100");
        } else if (a == "--levels") {
            const auto dash = value.find('-');
            const std::string first = value.substr(0, dash);
            options.firstLevel = ParseWhole(first, "--levels");
            options.lastLevel = dash == std::string::npos
                                    ? options.firstLevel
                                    : ParseWhole(value.substr(dash + 1), "--levels");
            if (options.firstLevel < 1 || options.lastLevel < options.firstLevel)
                throw std::invalid_argument("--levels needs A-B with 1 <= A <= B");
        } else if (a == "--seed") {
            std::size_t used = 0;
            try {
                options.seed = std::stoull(value, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != value.size() || value.empty() || value[0] == '-')
                throw std::invalid_argument("--seed needs a whole number, not '" + value + "'");
        } else {
            throw std::invalid_argument("unknown option " + a);
        }
    }
    if (!catalogue) throw std::invalid_argument("--catalogue is missing");
    return options;
}

std::vector<LevelResult> PlayCatalogue(
    const PlayerOptions& options, const std::optional<std::vector<zunder::GameLevel>>& catalogue,
    std::ostream* lines) {
    // The game's diagnostic lines would drown the results.
    engine::Log::SetQuiet(true);
    ScratchDirectory directory;
    std::vector<LevelResult> results;
    {
        // The scene goes before the shared records it holds.
        std::optional<zunder::GameContext> shared;
        engine::HeadlessGame game;
        shared.emplace(game.context());
        game.context().scenes().Register(
            kGameScene, [&shared] { return std::make_unique<zunder::GameScene>(*shared); });
        // The catalogue's length comes from the scene that reads it.
        int count = -1;
        for (int index = options.firstLevel - 1; count < 0 || index < count; ++index) {
            if (options.lastLevel > 0 && index >= options.lastLevel) break;
            LevelRun run(game, options, index, catalogue);
            if (count < 0) {
                count = run.CatalogueSize();
                if (index >= count) break;
            }
            results.push_back(run.Play());
            if (lines) *lines << results.back().Line() << std::endl;
        }
    }
    engine::Log::SetQuiet(false);
    return results;
}

CatalogueSummary Summarise(const PlayerOptions& options, const std::vector<LevelResult>& results) {
    CatalogueSummary summary;
    summary.pace = options.pace;
    summary.seed = options.seed;
    for (const LevelResult& r : results) {
        ++summary.levels;
        if (r.cleared) {
            ++summary.cleared;
        } else if (r.lostBy == "time") {
            ++summary.lostToTime;
        } else if (r.lostBy == "bomb") {
            ++summary.lostToBomb;
        } else {
            ++summary.stuck;
        }
    }
    return summary;
}

}  // namespace player
