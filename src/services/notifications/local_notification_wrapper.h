#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/owner.h"
#include "engine/time/clock.h"
#include "services/notifications/notification_facility.h"

namespace services {

// The daily reminder to come back to the game, at a fixed local time of day.
class LocalNotificationWrapper : public engine::Owner {
  public:
    static constexpr const char* DailyChannelId = "game_channel0";
    static constexpr const char* FullFillLifeChannelId = "fullfilllife_channel1";

    // The reminder's time of day and texts, authored with the scene.
    struct Settings {
        int hour = 20;
        int minute = 0;
        std::string notifyTitle;
        std::string notifyContent;
    };

    LocalNotificationWrapper(NotificationFacility& manager, const engine::Clock& clock,
                             Settings settings);
    ~LocalNotificationWrapper() override;
    LocalNotificationWrapper(const LocalNotificationWrapper&) = delete;
    LocalNotificationWrapper& operator=(const LocalNotificationWrapper&) = delete;

    // Start of the service: registers the channels and schedules the reminder.
    void Start();
    void RegistDayNotify();
    void SendNotification(const std::string& title, const std::string& body,
                          const engine::LocalTime& deliveryTime,
                          std::chrono::seconds repeatInterval,
                          std::optional<int> badgeNumber = std::nullopt, bool reschedule = false,
                          std::optional<std::string> channelId = std::nullopt,
                          std::optional<std::string> smallIcon = std::nullopt,
                          std::optional<std::string> largeIcon = std::nullopt);

    int hour;
    int minute;
    std::string notifyTitle;
    std::string notifyContent;

    // The settings the game ships (assets/scene/notifications.json); defaults when the file
    // cannot be used.
    static Settings LoadSceneSettings();
    static std::optional<Settings> ParseSettings(std::string_view text,
                                                 std::string* error = nullptr);

  private:
    NotificationFacility& manager_;
    const engine::Clock& clock_;
};

}  // namespace services
