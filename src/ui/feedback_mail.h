#pragma once

#include <string>
#include <string_view>

namespace ui {

// Text escaped for a mail link: percent-encoded as UTF-8, with spaces as "%20" (mail
// programs show a "+" literally).
std::string MyEscapeURL(std::string_view text);

// What the feedback mail reports about the player's device and progress.
struct FeedbackDetails {
    std::string model;
    std::string operatingSystem;
    std::string version;
    int level = 0;
};

// The "mailto:" address of the feedback mail to the support address, with its subject
// and a body that asks for the message above the device details.
std::string FeedbackMailUrl(std::string_view supportAddress, const FeedbackDetails& details);

}  // namespace ui
