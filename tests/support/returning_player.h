#pragma once

#include <filesystem>

namespace testing_support {

// Leaves a data directory as a player who is past the tutorial leaves it: the game scene's
// record of level 1 to be dealt anew. The game then starts in the game scene, and Play
// deals the first level exactly as on a first start.
bool SaveReturningPlayer(const std::filesystem::path& dataDir);

}  // namespace testing_support
