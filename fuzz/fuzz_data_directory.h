#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/storage/data_directory.h"

namespace fuzzing {

// One data directory for the whole run, removed at exit; the log stays quiet.
inline const std::string& DataDirectory() {
    static const std::string dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zunder-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) abort();
        engine::DataDirectory::SetPath(pattern);
        engine::Log::SetQuiet(true);
        std::atexit([] { std::filesystem::remove_all(engine::DataDirectory::Path()); });
        return pattern;
    }();
    return dir;
}

// Splits an input into a choice of reader (its first byte) and the bytes it reads.
struct Input {
    unsigned choice = 0;
    std::string_view bytes;
};
inline Input Split(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return {};
    return {data[0], std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)};
}

}  // namespace fuzzing
