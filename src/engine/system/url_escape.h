#pragma once

#include <string>
#include <string_view>

namespace engine {

// Percent-encodes text (as UTF-8 bytes) for use inside a URL query value: every byte but
// letters, digits and "-._~" becomes %XX, so a space is "%20" and "+" is "%2B".
std::string EscapeUrl(std::string_view text);
// Decodes every %XX of two hex digits; anything else stays as it is.
std::string UnescapeUrl(std::string_view text);

}  // namespace engine
