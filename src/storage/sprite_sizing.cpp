/*
 * Sizes a sprite to its whole texture; 256 by 128 pixels become 2.56 by 1.28 world units.
 */
#include "storage/sprite_sizing.h"

namespace zunder {

SpriteSizing SpriteSizing::ForTexture(int width, int height) {
    SpriteSizing sizing;
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    sizing.rect = {0.0f, 0.0f, w, h};
    sizing.worldSize = {w / kPixelsPerUnit, h / kPixelsPerUnit};
    return sizing;
}

}  // namespace zunder
