#include "app/shell/splash_scene_controller.h"

#include <filesystem>
#include <system_error>

#include "engine/storage/data_directory.h"

namespace zunder {

int SplashSceneController::NextScene() {
    std::error_code error;
    const bool saved =
        std::filesystem::exists(engine::DataDirectory::PathFor("game_on_progress"), error);
    return saved ? GAME_SCENE : TUTORIAL_SCENE;
}

void SplashSceneController::Start(engine::Context& context) {
    // The load happens between frames, after this scene's start.
    context.LoadScene(NextScene());
}

}  // namespace zunder
