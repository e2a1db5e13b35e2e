/*
 * Maps resource names without extension to files under one root folder. PicturePath and Text both
 * go through Find, which refuses unsafe names, then tries the extensions in order; failures are
 * logged and come back as nullopt.
 */
#include "engine/resources/resources.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/resources/asset_directory.h"

namespace engine {

namespace {

// A name is a relative path of plain folder and file names.
bool SafeName(std::string_view name) {
    // A NUL would cut the name short at the system call, and a backslash separates folders on some
    // platforms only, so both are refused everywhere.
    if (name.empty() || name.find('\0') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos) {
        return false;
    }
    const std::filesystem::path path{std::string(name)};
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    for (const auto& part : path) {
        // Only whole parts are compared: "a/../b" is refused, "a..b" passes.
        if (part == ".." || part == ".") return false;
    }
    return true;
}

}  // namespace

Resources::Resources() : Resources(AssetDirectory() / "resources") {}

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::filesystem::path> Resources::Find(
    std::string_view name, std::initializer_list<std::string_view> extensions,
    std::string_view kind) const {
    if (!SafeName(name)) {
        Log::Write("resource name refused: \"" + std::string(name) + "\"");
        return std::nullopt;
    }
    for (const auto extension : extensions) {
        // The extension is appended, not replaced, so "icon.v2" looks for "icon.v2.png". With both
        // a .png and a .jpg present, the first listed wins.
        auto path = root_ / (std::string(name) + std::string(extension));
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) return path;
    }
    Log::Write("missing " + std::string(kind) + " resource \"" + std::string(name) + "\" in " +
               root_.string());
    return std::nullopt;
}

std::optional<std::filesystem::path> Resources::PicturePath(std::string_view name) const {
    return Find(name, {".png", ".jpg"}, "picture");
}

std::optional<std::string> Resources::Text(std::string_view name) const {
    auto path = Find(name, {".json", ".txt"}, "text");
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened. An empty file sets the fail bit on the output
    // stream, not on this one, and so yields an empty string.
    if (!in && !in.eof()) {
        Log::Write("text resource \"" + std::string(name) + "\" could not be read");
        return std::nullopt;
    }
    return text.str();
}

}  // namespace engine
