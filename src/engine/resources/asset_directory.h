#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Where the game's shipped data lives (pictures, sounds, fonts, levels and
// scene files). Looked for, in this order:
// 1. the folder that ZUNDER_ASSET_DIR names in the environment (and only it,
//    when set);
// 2. the data folder at a fixed path relative to the executable's folder, as
//    installed (PREFIX/bin/zunder finds PREFIX/share/zunder, /usr/games/zunder
//    finds /usr/share/games/zunder); the build tree has the same layout, its
//    data folder a link to the source tree's assets.
// A folder counts when it holds resources/ and scene/.
struct AssetSearch {
    std::string override;  // the variable's value; empty when unset
    std::filesystem::path executableDir;
    std::filesystem::path dataFromExecutable;  // relative, e.g. ../share/zunder
};
// Empty, with what was tried in error, when no folder holds the data.
std::filesystem::path FindAssetDirectory(const AssetSearch& search, std::string& error);

// The search for this process: the environment, the running executable and
// the layout it was built for.
AssetSearch ProcessAssetSearch();

// Settles the folder for the rest of the run; false with the reason when
// there is none.
bool LocateAssets(std::string& error);
// The folder settled by LocateAssets, or, when that was never called (tests),
// found now by the same rules.
const std::filesystem::path& AssetDirectory();
// The font every label is drawn in.
std::string ShippedFontPath();

}  // namespace engine
