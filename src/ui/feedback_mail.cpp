#include "ui/feedback_mail.h"

#include "engine/system/url_escape.h"

namespace ui {

std::string MyEscapeURL(std::string_view text) {
    // The engine's escape already writes a space as "%20" and a plus sign as "%2B", which
    // is a query value's escape with every "+" then turned into "%20".
    return engine::EscapeUrl(text);
}

std::string FeedbackMailUrl(std::string_view supportAddress, const FeedbackDetails& details) {
    const std::string subject = MyEscapeURL("FEEDBACK/SUGGESTION");
    const std::string body = MyEscapeURL(
        "Please Enter your message here\n\n\n\n________\n\nPlease Do Not Modify This\n\nModel: " +
        details.model + "\n\nOS: " + details.operatingSystem + "\n\nVersion: " + details.version +
        "\n\nGame: Zunder New on Play Store \n\nMax Reach Level: " + std::to_string(details.level) +
        "\n\n________");
    return "mailto:" + std::string(supportAddress) + "?subject=" + subject + "&body=" + body;
}

}  // namespace ui
