#include "play/time_string.h"

namespace zunder {

std::string GetTimeString(int seconds) {
    // Time left never shows below zero, whether or not the level ends on it.
    if (seconds < 0) seconds = 0;
    const int minutes = seconds / 60;
    const int secs = seconds % 60;
    std::string minutesText = std::to_string(minutes);
    if (seconds < 600) minutesText = "0" + minutesText;
    std::string secondsText = std::to_string(secs);
    if (secs <= 9) secondsText = "0" + secondsText;
    return minutesText + ":" + secondsText;
}

}  // namespace zunder
