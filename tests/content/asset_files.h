#pragma once
// Reading the shipped files under the asset folder the way the game names
// them: a resource is a path below resources/ without its extension.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace content_test {

std::filesystem::path AssetDir();

// The file a resource name stands for, with the extension the game loads
// for that kind (".png" or ".jpg" for pictures, ".json" for texts, ".ogg" for sounds). Nothing when
// no such file exists or the name would leave the resource folder.
std::optional<std::filesystem::path> FindPicture(const std::string& name);
std::optional<std::filesystem::path> FindText(const std::string& name);
std::optional<std::filesystem::path> FindSound(const std::string& name);

// Parses a text resource; a JSON null when it is missing or malformed.
nlohmann::json ReadText(const std::string& name);

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};
// Width and height from a PNG header.
std::optional<PixelSize> PictureSize(const std::filesystem::path& file);

// Length in seconds of an Ogg Vorbis file, from its last page's position.
std::optional<double> OggSeconds(const std::filesystem::path& file);

}  // namespace content_test
