// Arbitrary bytes as the advertising entries and the advertising settings the game ships.

#include <cstdint>

#include "fuzz_data_directory.h"
#include "services/ads/ad_config.h"
#include "services/ads/ad_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [choice, text] = fuzzing::Split(data, size);
    fuzzing::DataDirectory();
    engine::Log::Clear();
    if (choice % 2 == 0) {
        (void)services::AdConfigs::Parse(text);
    } else {
        (void)services::AdSettings::Parse(text);
    }
    return 0;
}
