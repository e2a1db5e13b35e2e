#include "engine/system/url_escape.h"

#include <curl/curl.h>

#include <memory>

namespace engine {

std::string EscapeUrl(std::string_view text) {
    if (text.empty()) return {};
    // libcurl ignores the handle argument of its escaper.
    std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), &curl_free);
    return escaped ? std::string(escaped.get()) : std::string();
}

}  // namespace engine
