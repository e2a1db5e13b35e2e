/*
 * Opens libcurl and fills the function table once per process, whichever thread asks first; later
 * callers get the same stored answer, success or failure.
 */
#include "engine/net/curl_library.h"

#include <mutex>

#include "engine/core/log.h"
#include "engine/core/shared_library.h"

namespace engine {

const CurlLibrary* Curl() {
    static std::once_flag once;
    static CurlLibrary curl;
    static bool ok = false;
    std::call_once(once, [] {
        SharedLibrary library(ZUNDER_CURL_SONAME);
        ok = library.ok();
// Find() comes before && so that one missing name does not skip the rest.
#define ZUNDER_CURL_FIND(name) ok = library.Find(curl.name, "curl_" #name) && ok;
        ZUNDER_CURL_FUNCTIONS(ZUNDER_CURL_FIND)
#undef ZUNDER_CURL_FIND
        if (ok && curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) ok = false;
        if (!ok) Log::Notice("HTTP: libcurl cannot be used; the game stays offline");
    });
    return ok ? &curl : nullptr;
}

}  // namespace engine
