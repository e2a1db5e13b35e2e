#pragma once

namespace engine {
class Node;
class Tweens;
}  // namespace engine

namespace zunder {

// A tile that refuses a pair wiggles about its centre for a moment. Only its rotation
// moves, so a slide under way keeps its course; the wiggle dies with the tile.
void ShakeTile(engine::Tweens& tweens, engine::Node& tile);

}  // namespace zunder
