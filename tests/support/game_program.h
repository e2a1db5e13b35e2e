#pragma once

#include <string>
#include <vector>

namespace testing_support {

// The game executable of this build tree.
inline const std::string kZunder = std::string(ZUNDER_BINARY_DIR) + "/bin/zunder";
// Quiet, reproducible children: no sound card, no stray display.
inline const std::vector<std::string> kChildEnv = {"SDL_AUDIODRIVER=dummy"};

}  // namespace testing_support
