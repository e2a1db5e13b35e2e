#pragma once

#include <string>

namespace zunder {

// Seconds as the time label shows them, "MM:SS": minutes get a leading zero below ten
// minutes and grow past two digits from a hundred minutes on.
std::string GetTimeString(int seconds);

}  // namespace zunder
