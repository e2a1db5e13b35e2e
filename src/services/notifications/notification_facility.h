#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/time/clock.h"

namespace services {

// A notification channel as the device lists it.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
};

// One notification being built: what it says, its channel (group), when it first shows in
// local time, and how it repeats.
struct GameNotification {
    std::string title;
    std::string body;
    std::string group;
    std::optional<engine::LocalTime> deliveryTime;
    std::optional<std::string> smallIcon;
    std::optional<std::string> largeIcon;
    std::optional<std::chrono::seconds> repeatInterval;
    std::optional<int> badgeNumber;
};

// The facility's record of a scheduled notification.
struct PendingNotification {
    GameNotification notification;
    bool reschedule = false;
};

// The platform's local notifications: channels, and notifications scheduled ahead.
class NotificationFacility {
  public:
    virtual ~NotificationFacility() = default;

    virtual void Initialize(const std::vector<NotificationChannel>& channels) = 0;
    // A new, empty notification; nothing while the facility is not ready.
    virtual std::optional<GameNotification> CreateNotification() = 0;
    // Schedules the notification; the record stays valid until the next call.
    virtual PendingNotification& ScheduleNotification(const GameNotification& notification) = 0;
};

}  // namespace services
