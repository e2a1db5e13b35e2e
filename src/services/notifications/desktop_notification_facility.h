#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/owner.h"
#include "services/notifications/notification_facility.h"
#include "services/notifications/notification_presenter.h"

namespace engine {
class Clock;
class Context;
}  // namespace engine

namespace services {

class LocalNotificationWrapper;

// Local notifications on the desktop. The schedule lives in a file of the data directory
// ("notifications.json": channel, title, text and the next fire time in local ISO 8601),
// replaced whole on every change; while the game runs, a notification that falls due is put
// on the desktop through the presenter and moved to its next repetition. Problems are
// logged; none stops the game.
class DesktopNotificationFacility final : public NotificationFacility, public engine::Owner {
  public:
    static constexpr std::string_view kFileName = "notifications.json";

    // The presenter is made when a notification first falls due, so a start of the game
    // does not pay for loading the desktop's library.
    using PresenterFactory = std::function<std::unique_ptr<NotificationPresenter>()>;

    DesktopNotificationFacility(std::string schedulePath, const engine::Clock& clock,
                                PresenterFactory makePresenter);

    void Initialize(const std::vector<NotificationChannel>& channels) override;
    std::optional<GameNotification> CreateNotification() override;
    // A notification on a channel that already has one pending replaces it. A first
    // delivery already past moves on by whole repetitions, so starting the game after the
    // hour does not show the reminder at once.
    PendingNotification& ScheduleNotification(const GameNotification& notification) override;
    // Shows what is due and moves each shown one to its next repetition (or drops it).
    void ShowDue();
    // ShowDue at most once a second of real time: cheap to call after every frame, and no
    // timer keeps the frame loop from idling.
    void Poll();

    const std::vector<PendingNotification>& pending() const { return pending_; }
    const std::vector<NotificationChannel>& channels() const { return channels_; }

    // The schedule as stored, and back; an unreadable text yields nothing.
    static std::string Serialise(const std::vector<PendingNotification>& pending);
    static std::optional<std::vector<PendingNotification>> Parse(std::string_view text);

  private:
    engine::LocalTime Now() const;
    // The repetition after `from`, keeping the wall-clock time of day for whole days.
    static engine::LocalTime Next(const GameNotification& n, const engine::LocalTime& from);
    void Save() const;

    std::string path_;
    const engine::Clock& clock_;
    PresenterFactory makePresenter_;
    std::unique_ptr<NotificationPresenter> presenter_;
    bool presenterTried_ = false;
    double lastPoll_ = -1;
    std::vector<NotificationChannel> channels_;
    std::vector<PendingNotification> pending_;
    bool ready_ = false;
};

// The run's reminder service on the desktop facility. The facility is kept in `facility`,
// must outlive the service, and is asked for what is due after frames (ShowDue).
std::unique_ptr<LocalNotificationWrapper> StartDesktopNotifications(
    engine::Context& context, std::unique_ptr<DesktopNotificationFacility>& facility);

}  // namespace services
