#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Where the game's shipped data lives (pictures, sounds, fonts, levels and
// scene files). Looked for, in this order:
// 1. the folder that ZUNDER_ASSET_DIR names in the environment (and only it,
//    when set);
// 2. share/zunder beside the folder of the executable, as installed
//    (PREFIX/bin/zunder finds PREFIX/share/zunder);
// 3. the source tree's assets folder, for a game run from its build tree.
// A folder counts when it holds resources/ and scene/.
struct AssetSearch {
    std::string override;  // the variable's value; empty when unset
    std::filesystem::path executableDir;
    std::filesystem::path buildTree;
};
// Empty, with what was tried in error, when no folder holds the data.
std::filesystem::path FindAssetDirectory(const AssetSearch& search, std::string& error);

// The search for this process: the environment, the running executable and
// the build tree it was built in.
AssetSearch ProcessAssetSearch();

// Settles the folder for the rest of the run; false with the reason when
// there is none.
bool LocateAssets(std::string& error);
// The folder settled by LocateAssets, or, when that was never called (tests),
// found now by the same rules, falling back to the build tree's.
const std::filesystem::path& AssetDirectory();
// The font every label is drawn in.
std::string ShippedFontPath();

}  // namespace engine
