#include "play/game_context.h"

#include "engine/app/context.h"

namespace zunder {

GameContext::GameContext(engine::Context& context)
    : settings_(GameSettings::Load(context.keyValueStore())) {}

}  // namespace zunder
