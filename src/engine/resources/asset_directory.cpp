/*
 * Picks the folder that shipped data is read from and remembers it for the process.
 * ProcessAssetSearch gathers the candidates, FindAssetDirectory tests them in order, and
 * LocateAssets or the first AssetDirectory call stores the result in the static behind Settled.
 */
#include "engine/resources/asset_directory.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <cstdlib>
#include <optional>

#include "engine/core/log.h"

namespace engine {

namespace {

bool HoldsAssets(const std::filesystem::path& dir) {
    // With the error_code overloads, a missing or unreadable folder counts as no instead of
    // throwing.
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
    // A set override is final: if it holds no data the search fails rather than quietly using
    // another folder.
    if (!search.override.empty()) {
        if (HoldsAssets(search.override)) return search.override;
        error = "ZUNDER_ASSET_DIR=" + search.override + " holds no game data";
        return {};
    }
    std::string tried;
    if (!search.executableDir.empty()) {
        // Normalised as text only, without resolving links: /opt/bin/ gives /opt/share/zunder.
        const auto installed =
            (search.executableDir / ".." / "share" / "zunder").lexically_normal();
        if (HoldsAssets(installed)) return installed;
        tried = installed.string() + " and ";
    }
    if (HoldsAssets(search.buildTree)) return search.buildTree;
    error = "cannot find the game's data: looked in " + tried + search.buildTree.string() +
            " (set ZUNDER_ASSET_DIR to its folder)";
    return {};
}

AssetSearch ProcessAssetSearch() {
    AssetSearch search;
    if (const char* value = std::getenv("ZUNDER_ASSET_DIR")) search.override = value;
    if (char* base = SDL_GetBasePath()) {
        search.executableDir = base;
        // SDL allocates the base path and leaves freeing it to the caller.
        SDL_free(base);
    }
    search.buildTree = ZUNDER_BUILD_ASSET_DIR;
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
        auto found = FindAssetDirectory(ProcessAssetSearch(), error);
        // This path cannot report failure, so the error is dropped and the build tree's folder is
        // stored even if it holds no data.
        dir = found.empty() ? std::filesystem::path(ZUNDER_BUILD_ASSET_DIR) : found;
    }
    return *dir;
}

std::string ShippedFontPath() {
    return (AssetDirectory() / "fonts" / "Quicksand-Bold.ttf").string();
}

}  // namespace engine
