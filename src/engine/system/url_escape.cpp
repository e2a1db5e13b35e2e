#include "engine/system/url_escape.h"

#include <memory>

#include "engine/net/curl_library.h"

namespace engine {

std::string EscapeUrl(std::string_view text) {
    if (text.empty()) return {};
    const CurlLibrary* curl = Curl();
    if (!curl) return {};
    // libcurl ignores the handle argument of its escaper.
    std::unique_ptr<char, decltype(curl->free)> escaped(
        curl->easy_escape(nullptr, text.data(), static_cast<int>(text.size())), curl->free);
    return escaped ? std::string(escaped.get()) : std::string();
}

}  // namespace engine
