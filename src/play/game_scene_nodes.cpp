/*
 * Defines the constructor and destructor where engine::Node is complete, as the unique_ptr members
 * need.
 */
#include "play/game_scene_nodes.h"

#include "engine/scene/node.h"

namespace zunder {

GameSceneNodes::GameSceneNodes() = default;
GameSceneNodes::~GameSceneNodes() = default;

}  // namespace zunder
