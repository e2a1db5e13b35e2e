#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {

class Node;

// Short ways to put common canvas elements under a parent element. Positions
// are the pivot's offset from the parent's centre, in canvas units.
Node& AddElement(Node& parent, std::string name, Vec2 position, Vec2 size);
Node& AddImageElement(Node& parent, std::string name, Vec2 position, Vec2 size, Color color);
Node& AddLabelElement(Node& parent, std::string name, Vec2 position, Vec2 size, std::string text,
                      float fontSize, Color color = {});
// An image that is a button, with a centred caption label named "Text".
Node& AddButtonElement(Node& parent, std::string name, Vec2 position, Vec2 size, Color color,
                       std::string caption, float fontSize = 40);

}  // namespace engine
