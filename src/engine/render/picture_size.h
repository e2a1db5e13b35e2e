#pragma once

#include <optional>
#include <string>

namespace engine {

// The width and height a PNG or JPEG file declares in its header, read
// without decoding its pixels; empty for other files or a damaged header.
struct PictureSize {
    int width = 0, height = 0;
};
std::optional<PictureSize> ReadPictureSize(const std::string& path);

}  // namespace engine
