// Arbitrary bytes as the reminder schedule in the data directory (read, looked at for due
// reminders, written back) and as the reminder's shipped settings.

#include <cstdint>
#include <cstdlib>

#include "engine/storage/files.h"
#include "engine/time/clock.h"
#include "fuzz_data_directory.h"
#include "services/notifications/desktop_notification_facility.h"
#include "services/notifications/local_notification_wrapper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [choice, text] = fuzzing::Split(data, size);
    const std::string path = fuzzing::DataDirectory() + "/notifications.json";
    engine::Log::Clear();
    if (choice % 2 == 1) {
        (void)services::LocalNotificationWrapper::ParseSettings(text);
        return 0;
    }
    if (const auto pending = services::DesktopNotificationFacility::Parse(text)) {
        // What reads writes back to a schedule that reads the same.
        const std::string written = services::DesktopNotificationFacility::Serialise(*pending);
        const auto again = services::DesktopNotificationFacility::Parse(written);
        if (!again || again->size() != pending->size()) abort();
    }
    engine::Files::WriteAtomic(path, text);
    engine::FakeClock clock;
    clock.SetWall(1.7e9 + static_cast<double>(choice) * 86400);
    services::DesktopNotificationFacility facility(path, clock, [] { return nullptr; });
    facility.Initialize({{"game_channel0", "Daily", "Daily"}});
    if (facility.pending().size() > 16) abort();
    facility.ShowDue();
    facility.ShowDue();
    return 0;
}
