/*
 * Picks the one folder the shipped files are read from and keeps it for the rest of the process.
 * ProcessAssetSearch gathers the inputs, FindAssetDirectory decides from them alone, and both
 * LocateAssets and AssetDirectory store the answer in the same static optional. Calling
 * LocateAssets first is what gives the caller a reason when the data is missing, since
 * AssetDirectory drops the error text.
 */
#include "engine/resources/asset_directory.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <cstdlib>
#include <optional>

#include "engine/core/log.h"

namespace engine {

namespace {

// The error_code overloads make a missing or unreadable path count as no instead of throwing.
bool HoldsAssets(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_directory(dir / "resources", ec) &&
           std::filesystem::is_directory(dir / "scene", ec);
}

std::optional<std::filesystem::path>& Settled() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}

}  // namespace

std::filesystem::path FindAssetDirectory(const AssetSearch& search, std::string& error) {
    if (!search.override.empty()) {
        if (HoldsAssets(search.override)) return search.override;
        error = "ZUNDER_ASSET_DIR=" + search.override + " holds no game data";
        return {};
    }
    if (search.executableDir.empty()) {
        error =
            "cannot find the game's data: the game's own folder is unknown"
            " (set ZUNDER_ASSET_DIR to its folder)";
        return {};
    }
    // Folds the dots by text alone, without the disk: /opt/bin/ with ../share/zunder gives
    // /opt/share/zunder.
    const auto installed = (search.executableDir / search.dataFromExecutable).lexically_normal();
    if (HoldsAssets(installed)) return installed;
    error = "cannot find the game's data: looked in " + installed.string() +
            " (set ZUNDER_ASSET_DIR to its folder)";
    return {};
}

AssetSearch ProcessAssetSearch() {
    AssetSearch search;
    if (const char* value = std::getenv("ZUNDER_ASSET_DIR")) search.override = value;
    // SDL hands over this string, so it is copied into the path before being freed. On null
    // executableDir stays empty, which FindAssetDirectory reports as an unknown folder.
    if (char* base = SDL_GetBasePath()) {
        search.executableDir = base;
        SDL_free(base);
    }
    search.dataFromExecutable = ZUNDER_DATA_FROM_BIN;
    return search;
}

bool LocateAssets(std::string& error) {
    const auto dir = FindAssetDirectory(ProcessAssetSearch(), error);
    if (dir.empty()) return false;
    Log::Write("assets: " + dir.string());
    Settled() = dir;
    return true;
}

const std::filesystem::path& AssetDirectory() {
    auto& dir = Settled();
    if (!dir) {
        std::string error;
        const AssetSearch search = ProcessAssetSearch();
        const auto found = FindAssetDirectory(search, error);
        // Missing data then shows as files that fail to open at that path.
        dir = found.empty() ? (search.executableDir / search.dataFromExecutable).lexically_normal()
                            : found;
    }
    return *dir;
}

std::string ShippedFontPath() {
    return (AssetDirectory() / "fonts" / "Quicksand-Bold.ttf").string();
}

}  // namespace engine
