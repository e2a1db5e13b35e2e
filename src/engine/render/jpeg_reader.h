#pragma once

#include <string>

struct SDL_Surface;

namespace engine {

// Decodes a JPEG file at the largest of its full, half, quarter or eighth
// size whose longer side is at most maxSide (the smallest when none is), as
// 24-bit RGB. The decoder scales while it decodes, which costs a fraction of
// decoding the full picture and halving it afterwards. Null, with the reason
// in error, when the file cannot be read.
SDL_Surface* ReadJpegAtMost(const std::string& path, int maxSide, std::string& error);

}  // namespace engine
