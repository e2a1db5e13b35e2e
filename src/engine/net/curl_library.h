#pragma once

#include <curl/curl.h>

namespace engine {

// libcurl, opened on first use: with the TLS and protocol libraries it pulls
// in it is about half of what the loader would otherwise do before the first
// frame, and the game needs the network only later.
struct CurlLibrary {
// clang-format off
#define ZUNDER_CURL_FUNCTIONS(X) \
    X(global_init) \
    X(easy_init) \
    X(easy_cleanup) \
    X(easy_setopt) \
    X(easy_getinfo) \
    X(easy_strerror) \
    X(easy_escape) \
    X(easy_unescape) \
    X(free) \
    X(multi_init) \
    X(multi_cleanup) \
    X(multi_add_handle) \
    X(multi_remove_handle) \
    X(multi_perform) \
    X(multi_info_read)
// clang-format on
#define ZUNDER_CURL_MEMBER(name) decltype(&::curl_##name) name = nullptr;
    ZUNDER_CURL_FUNCTIONS(ZUNDER_CURL_MEMBER)
#undef ZUNDER_CURL_MEMBER
};

// The library with curl_global_init done; null (said once in the log) when
// libcurl cannot be opened, and every transfer then fails.
const CurlLibrary* Curl();

}  // namespace engine
