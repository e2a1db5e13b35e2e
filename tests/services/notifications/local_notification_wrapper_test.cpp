/*
 * Checks how the daily reminder is put together and handed to a notification facility, and how its
 * settings are read. The wrapper gets a recording facility, a fake clock and settings for 20:00;
 * Start and SendNotification end in the facility's ScheduleNotification, and the tests read the
 * recorded copies back. Two switches on the facility make it withhold a notification or throw.
 */
#include "services/notifications/local_notification_wrapper.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/time/civil_time.h"

namespace {

using services::GameNotification;
using services::LocalNotificationWrapper;

// A facility that records what it was asked.
class RecordingFacility final : public services::NotificationFacility {
  public:
    void Initialize(const std::vector<services::NotificationChannel>& c) override { channels = c; }
    std::optional<GameNotification> CreateNotification() override {
        // With ready off there is nothing to fill in, and the caller must stop before it
        // schedules.
        if (!ready) return std::nullopt;
        return GameNotification{};
    }
    // Stores true for the flag beside the notification, so a test that later reads false knows the
    // caller wrote through the returned reference. That reference lasts only until the next
    // push_back, which may move the vector's storage.
    services::PendingNotification& ScheduleNotification(const GameNotification& n) override {
        if (failing) throw std::runtime_error("facility refused");
        scheduled.push_back({n, true});
        return scheduled.back();
    }
    bool ready = true;
    bool failing = false;
    std::vector<services::NotificationChannel> channels;
    std::vector<services::PendingNotification> scheduled;
};

class NotificationTest : public ::testing::Test {
  protected:
    static constexpr double kEpochSeconds = 719'162.0 * 86'400;

    NotificationTest() {
        engine::Log::Clear();
        engine::Log::SetQuiet(true);
    }
    ~NotificationTest() override { engine::Log::SetQuiet(false); }
    void At(const char* local) {
        clock.SetWall(
            static_cast<double>(engine::civil::Seconds(*engine::civil::ParseIso8601(local))) -
            kEpochSeconds);
    }
    LocalNotificationWrapper::Settings settings{20, 0, "Come back", "Your reward waits"};
    engine::FakeClock clock;
    RecordingFacility facility;
};

TEST_F(NotificationTest, TheDailyReminderIsTodayAtItsHourOnTheDailyChannel) {
    const struct {
        const char* now;
        const char* delivery;
    } cases[] = {
        {"2024-01-01T10:00:00", "2024-01-01T20:00:00"},
        {"2024-01-01T21:00:00", "2024-01-01T20:00:00"},  // already past: not moved on here
    };
    for (const auto& c : cases) {
        At(c.now);
        // The facility is shared by the cases, so the last case's entry must go for index 0 to be
        // this one.
        facility.scheduled.clear();
        LocalNotificationWrapper wrapper(facility, clock, settings);
        wrapper.Start();
        ASSERT_EQ(facility.scheduled.size(), 1u) << c.now;
        const services::PendingNotification& p = facility.scheduled[0];
        EXPECT_EQ(p.notification.group, "game_channel0");
        EXPECT_EQ(p.notification.title, "Come back");
        EXPECT_EQ(p.notification.body, "Your reward waits");
        EXPECT_EQ(engine::civil::Iso8601(*p.notification.deliveryTime), c.delivery) << c.now;
        EXPECT_EQ(p.notification.repeatInterval, std::chrono::hours(24));
        EXPECT_EQ(p.notification.badgeNumber, 1);
        EXPECT_FALSE(p.reschedule);
        EXPECT_FALSE(p.notification.smallIcon);
        EXPECT_FALSE(p.notification.largeIcon);
    }
    // Still two after two wrappers, because the recording Initialize replaces the channels instead
    // of adding to them.
    ASSERT_EQ(facility.channels.size(), 2u);
    EXPECT_EQ(facility.channels[0].id, "game_channel0");
    EXPECT_EQ(facility.channels[0].name, "Daily Game Channel");
    EXPECT_EQ(facility.channels[0].description, "Daily notifications");
    EXPECT_EQ(facility.channels[1].id, "fullfilllife_channel1");
    EXPECT_EQ(facility.channels[1].name, "Full Full Life Channel");
    EXPECT_EQ(facility.channels[1].description, "Full Fill Life notifications");
}

TEST_F(NotificationTest, SendNotificationFillsOnlyWhatItIsGiven) {
    LocalNotificationWrapper wrapper(facility, clock, settings);
    const engine::LocalTime when{2024, 5, 6, 7, 8, 9};
    // A repeat of zero seconds means no repetition: the interval stays unset instead of holding 0.
    // The badge, left out here, stays unset too.
    wrapper.SendNotification("t", "b", when, std::chrono::seconds(0));
    // The arguments after the repeat are badge, reschedule, channel and the two icons; this call
    // sets them all, so each must arrive in its own field.
    wrapper.SendNotification("t", "b", when, std::chrono::seconds(60), 3, true,
                             "fullfilllife_channel1", "small", "large");
    wrapper.SendNotification("t", "b", when, std::chrono::seconds(0), std::nullopt, false, "");
    ASSERT_EQ(facility.scheduled.size(), 3u);
    const GameNotification& plain = facility.scheduled[0].notification;
    EXPECT_EQ(plain.group, "game_channel0");
    EXPECT_FALSE(plain.repeatInterval);
    EXPECT_FALSE(plain.badgeNumber);
    const services::PendingNotification& full = facility.scheduled[1];
    EXPECT_EQ(full.notification.group, "fullfilllife_channel1");
    EXPECT_EQ(full.notification.repeatInterval, std::chrono::seconds(60));
    EXPECT_EQ(full.notification.badgeNumber, 3);
    EXPECT_EQ(full.notification.smallIcon, "small");
    EXPECT_EQ(full.notification.largeIcon, "large");
    EXPECT_TRUE(full.reschedule);
    EXPECT_EQ(facility.scheduled[2].notification.group, "game_channel0");
}

TEST_F(NotificationTest, AFacilityNotReadyOrFailingIsNoProblem) {
    facility.ready = false;
    {
        LocalNotificationWrapper wrapper(facility, clock, settings);
        wrapper.Start();
        EXPECT_TRUE(facility.scheduled.empty());
        EXPECT_TRUE(engine::Log::Lines().empty()) << "silently";
    }
    // CreateNotification has to succeed again, otherwise the throw in ScheduleNotification is not
    // reached.
    facility.ready = true;
    facility.failing = true;
    LocalNotificationWrapper wrapper(facility, clock, settings);
    // The exception must be caught inside the wrapper and its text logged; one that escaped Start
    // would fail the test here.
    wrapper.Start();
    EXPECT_TRUE(engine::Log::Contains("facility refused"));
}

TEST_F(NotificationTest, TheShippedSettingsAreReadAndBadOnesRefused) {
    const auto shipped = LocalNotificationWrapper::LoadSceneSettings();
    EXPECT_FALSE(shipped.notifyTitle.empty());
    EXPECT_GE(shipped.hour, 0);
    // Hours end at 23 and minutes start at 0, a number in quotes is not converted, and the top
    // level has to be an object.
    for (const char* bad : {R"({"hour": 24})", R"({"minute": -1})", R"({"hour": "8"})", "[]"})
        EXPECT_FALSE(LocalNotificationWrapper::ParseSettings(bad)) << bad;
    // Title and body are left out, so a missing key is accepted while a bad value is not.
    const auto s = LocalNotificationWrapper::ParseSettings(R"({"hour": 8, "minute": 30})");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->hour, 8);
    EXPECT_EQ(s->minute, 30);
}

}  // namespace
