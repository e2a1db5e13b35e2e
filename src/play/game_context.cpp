/*
 * Builds what the scenes share during a run: the settings from the key-value store and the sound
 * service. For the sound, clip names are read from the shipped scene file, resolved to files on
 * disk and handed over together with the music list's address. A scene file that cannot be read or
 * a clip without a file leaves empty values behind, and construction goes on.
 */
#include "play/game_context.h"

#include <filesystem>

#include "engine/app/context.h"
#include "engine/core/log.h"
#include "engine/resources/asset_directory.h"
#include "engine/resources/resources.h"
#include "engine/storage/files.h"
#include "play/game_scene_data.h"

namespace zunder {

namespace {

// The shipped scene's clip names and music list; the scene itself tells when it cannot
// read its file.
GameSceneData ShippedScene() {
    const std::filesystem::path path = engine::AssetDirectory() / "scene" / "game.json";
    if (const auto text = engine::Files::ReadAll(path.string()))
        if (auto data = GameSceneData::Parse(*text)) return std::move(*data);
    // Reached when the file is missing and when its text does not parse.
    return {};
}

// A sound resource's file: the first of the formats the audio channels read.
std::string SoundPath(const engine::Resources& resources, const std::string& name) {
    // An unnamed clip is passed over silently; only a name without a file is logged.
    if (name.empty()) return {};
    // The order decides: with both an .ogg and a .wav of one name, the .ogg is taken.
    for (const char* extension : {".ogg", ".wav", ".mp3"}) {
        const std::filesystem::path path = resources.Root() / (name + extension);
        if (engine::Files::Exists(path.string())) return path.string();
    }
    engine::Log::Write("no sound resource " + name);
    return {};
}

// The paths fill SoundClips by position, so their order must follow its fields. A music list given
// in the options wins over the scene's.
SoundManager MakeSound(engine::Context& context, GameContext::Options& options) {
    GameSceneData data = ShippedScene();
    const SoundClips& n = data.sounds;
    const engine::Resources& r = context.resources();
    SoundClips clips{
        SoundPath(r, n.buttonClicked),  SoundPath(r, n.soundWin),     SoundPath(r, n.pairMatch),
        SoundPath(r, n.pairFailed),     SoundPath(r, n.tileSelected), SoundPath(r, n.bombFire),
        SoundPath(r, n.rewardShown),    SoundPath(r, n.noReward),     SoundPath(r, n.bubblePopping),
        SoundPath(r, n.defaultBgMusic), SoundPath(r, n.timeTick)};
    return SoundManager(SoundManager::Services{context.audio(), context.http(),
                                               context.keyValueStore(), context.scheduler()},
                        std::move(clips), options.musicListUrl.value_or(data.MusicListUrl));
}

}  // namespace

GameContext::GameContext(engine::Context& context, Options options)
    : settings_(GameSettings::Load(context.keyValueStore())),
      sound_(MakeSound(context, options)),
      ads_(options.ads) {}

}  // namespace zunder
