// Arbitrary bytes as the level catalogue (the tutorial's level has the same form): what
// reads is a list of levels whose sizes and bombs the deal can judge without overflow.

#include <cstdint>
#include <cstdlib>

#include "fuzz_data_directory.h"
#include "play/game_level.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzzing::DataDirectory();
    engine::Log::Clear();
    const auto list = zunder::GameLevelDataList::Parse(text);
    if (!list) return 0;
    for (const zunder::GameLevel& level : list->gameLevels) {
        const int cells = level.Cells();
        if (level.boomMaps.size() > static_cast<std::size_t>(std::max(cells, 0))) abort();
        if (!level.CannotBeDealt() && (cells < 2 || cells >= 1000 || level.Kinds() < 1)) abort();
    }
    return 0;
}
