/*
 * Tests a reminder schedule that is kept in a JSON file, shown through a presenter made on demand
 * and driven by a hand-moved clock. The fixture owns the directory, the clock and the list of
 * shown titles; a test sets the time, builds a facility, schedules, and then calls ShowDue or
 * Poll. Building a second facility on the same path plays a restart, because the file is what the
 * two share.
 */
#include "services/notifications/desktop_notification_facility.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "engine/storage/temp_directory.h"
#include "engine/time/civil_time.h"
#include "services/notifications/local_notification_wrapper.h"

namespace {

using services::DesktopNotificationFacility;
using services::GameNotification;

// Fills in error even when it reports success, so a caller has to go by the return value. The list
// belongs to the fixture and must outlive the presenter.
class RecordingPresenter final : public services::NotificationPresenter {
  public:
    explicit RecordingPresenter(std::vector<std::string>& shown) : shown_(shown) {}
    bool Show(const std::string& title, const std::string&, std::string& error) override {
        shown_.push_back(title);
        error = "no service answered";
        return answers;
    }
    bool answers = true;

  private:
    std::vector<std::string>& shown_;
};

class DesktopNotificationTest : public ::testing::Test {
  protected:
    static constexpr double kEpochSeconds = 719'162.0 * 86'400;

    DesktopNotificationTest() {
        engine::Log::Clear();
        engine::Log::SetQuiet(true);
    }
    ~DesktopNotificationTest() override { engine::Log::SetQuiet(false); }
    // Sets the wall clock from a local ISO time. The text must parse, as the optional is
    // dereferenced unchecked; the subtraction turns civil seconds into the wall seconds the clock
    // takes.
    void At(const char* local) {
        clock.SetWall(
            static_cast<double>(engine::civil::Seconds(*engine::civil::ParseIso8601(local))) -
            kEpochSeconds);
    }
    std::unique_ptr<DesktopNotificationFacility> Facility(bool withPresenter = true) {
        auto f = std::make_unique<DesktopNotificationFacility>(
            path, clock,
            [this, withPresenter]() -> std::unique_ptr<services::NotificationPresenter> {
                ++presentersMade;
                if (!withPresenter) return nullptr;
                return std::make_unique<RecordingPresenter>(shown);
            });
        f->Initialize({{"game_channel0", "Daily", "Daily"}});
        return f;
    }
    static GameNotification Daily(const char* first) {
        GameNotification n;
        n.title = "Come back";
        n.body = "Rewards wait";
        n.group = "game_channel0";
        n.deliveryTime = engine::civil::ParseIso8601(first);
        n.repeatInterval = std::chrono::hours(24);
        n.badgeNumber = 1;
        return n;
    }
    std::string Fire(const DesktopNotificationFacility& f, std::size_t i = 0) {
        return engine::civil::Iso8601(*f.pending().at(i).notification.deliveryTime);
    }

    // Has to stay above path, whose initializer uses it; members are initialized in declaration
    // order.
    TempDirectory dir;
    std::string path = dir / "notifications.json";
    engine::FakeClock clock;
    std::vector<std::string> shown;
    int presentersMade = 0;
};

TEST_F(DesktopNotificationTest, EachStartReplacesTheReminderOfItsChannel) {
    At("2024-01-01T10:00:00");
    {
        auto f = Facility();
        f->ScheduleNotification(Daily("2024-01-01T20:00:00"));
    }
    // Now past the stored 20:00 of the day before, so the first size check also shows that loading
    // keeps an overdue repeating entry.
    At("2024-01-02T09:00:00");
    auto f = Facility();
    ASSERT_EQ(f->pending().size(), 1u) << "the schedule survived the restart";
    f->ScheduleNotification(Daily("2024-01-02T20:00:00"));
    ASSERT_EQ(f->pending().size(), 1u);
    EXPECT_EQ(Fire(*f), "2024-01-02T20:00:00");
    // The file says the same, in local ISO 8601.
    const auto stored = DesktopNotificationFacility::Parse(*engine::Files::ReadAll(path));
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 1u);
    EXPECT_EQ(engine::civil::Iso8601(*(*stored)[0].notification.deliveryTime),
              "2024-01-02T20:00:00");
    EXPECT_EQ((*stored)[0].notification.group, "game_channel0");
    EXPECT_EQ((*stored)[0].notification.title, "Come back");
    EXPECT_NE(engine::Files::ReadAll(path)->find("\"fireTime\": \"2024-01-02T20:00:00\""),
              std::string::npos);
}

TEST_F(DesktopNotificationTest, APastFirstDeliveryWaitsForItsNextRepetition) {
    At("2024-01-01T21:00:00");
    auto f = Facility();
    // 20:00 is an hour ago, so one interval of 24 hours is added and the entry waits until 20:00
    // on 2 January.
    f->ScheduleNotification(Daily("2024-01-01T20:00:00"));
    EXPECT_EQ(Fire(*f), "2024-01-02T20:00:00");
    f->ShowDue();
    EXPECT_TRUE(shown.empty()) << "no reminder right at start";
}

TEST_F(DesktopNotificationTest, ADueReminderShowsOnceAndMovesOnByCalendarDays) {
    At("2024-03-30T19:59:59");
    auto f = Facility();
    f->ScheduleNotification(Daily("2024-03-30T20:00:00"));
    f->ShowDue();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(presentersMade, 0) << "the desktop library waits for a first due reminder";
    // Exactly 20:00:00 now: a reminder is due at its time, not only after it. The second ShowDue
    // finds it already moved to the next day.
    clock.Advance(1);
    f->ShowDue();
    f->ShowDue();
    EXPECT_EQ(shown, std::vector<std::string>{"Come back"});
    EXPECT_EQ(presentersMade, 1);
    EXPECT_EQ(presentersMade, 1);
    // The night of a clock change does not move it off 20:00.
    EXPECT_EQ(Fire(*f), "2024-03-31T20:00:00");
    EXPECT_NE(engine::Files::ReadAll(path)->find("2024-03-31T20:00:00"), std::string::npos);

    // Polled after every frame, it looks at most once a second.
    clock.Advance(86400 - 0.5);
    // It is 19:59:59.5 on the 31st: this poll looks and finds nothing due. The next comes 0.6
    // seconds later, at 20:00:00.1, and is skipped though the reminder is due; the third, 1.1
    // seconds after the first, looks and shows it.
    f->Poll();
    clock.Advance(0.6);
    f->Poll();
    EXPECT_EQ(shown.size(), 1u) << "the poll half a second before did not look again";
    clock.Advance(0.5);
    f->Poll();
    EXPECT_EQ(shown.size(), 2u);
    // Back to 20:00:00.6 on the 30th, so that the one-off at 20:00:05 still lies ahead when it is
    // scheduled.
    clock.SetWall(clock.WallSeconds() - 86400);

    // A one-off goes once shown.
    GameNotification once = Daily("2024-03-30T20:00:05");
    once.group = "fullfilllife_channel1";
    once.repeatInterval.reset();
    f->ScheduleNotification(once);
    clock.Advance(10);
    f->ShowDue();
    EXPECT_EQ(f->pending().size(), 1u);
}

TEST_F(DesktopNotificationTest, ProblemsAreLoggedAndTheGameGoesOn) {
    At("2024-01-01T20:00:00");
    {
        auto f = Facility(false);
        GameNotification now = Daily("2024-01-01T20:00:00");
        now.repeatInterval.reset();
        f->ScheduleNotification(now);
        f->ShowDue();
        EXPECT_TRUE(engine::Log::Contains("not shown: no desktop notification library"));
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next facility reads it.
    std::ofstream(path) << "{ not json";
    engine::Log::Clear();
    auto f = Facility();
    EXPECT_TRUE(f->pending().empty());
    EXPECT_TRUE(engine::Log::Contains("notifications.json cannot be read"));
    // An entry without a usable time is dropped, the rest kept.
    const auto stored = DesktopNotificationFacility::Parse(
        R"([{"channel":"a","fireTime":"tomorrow"},{"channel":"b","fireTime":"2024-01-01T08:00:00"}])");
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 1u);
    EXPECT_EQ((*stored)[0].notification.group, "b");
}

TEST_F(DesktopNotificationTest, TheDesktopLibraryIsOptional) {
    // Whether or not libnotify is installed, loading it never fails the game; without a
    // session bus it reports why it showed nothing (and no desktop gets a test's bubble).
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("DISPLAY");
    auto presenter = services::LoadLibnotifyPresenter("Zunder test");
    // Null is a valid outcome, provided the log says why; the fixture cleared the log, so the line
    // comes from this test.
    if (!presenter) {
        EXPECT_TRUE(engine::Log::Contains("desktop notifications unavailable"));
        return;
    }
    std::string error;
    EXPECT_FALSE(presenter->Show("Zunder test", "test", error));
    EXPECT_FALSE(error.empty());
}

// Schedules the game never wrote, with thousands of due reminders: only the first few
// are read (a file of a hundred thousand is not read at all), and the due ones come as one
// notification, in one look.
TEST_F(DesktopNotificationTest, ManyDueRemindersAreReadBoundedAndCollapseToOne) {
    // Every entry has a channel of its own, so none replaces another. The repeat is the largest
    // signed 64-bit number, which would overflow if simply added to a fire time in seconds.
    const auto schedule = [](int count) {
        std::string text = "[";
        for (int i = 0; i < count; ++i)
            text += std::string(i ? "," : "") + R"({"channel":"c)" + std::to_string(i) +
                    R"(","title":"Come back","text":"","fireTime":"2024-03-01T20:00:00",)"
                    R"("repeatSeconds":9223372036854775807,"badge":2147483647})";
        return text + "]";
    };
    At("2024-03-30T21:00:00");
    // At more than 130 bytes an entry this is over 13 MB, while the 5000 entries below stay under
    // 1 MB, so the point at which a file is refused lies between the two.
    ASSERT_TRUE(engine::Files::WriteAtomic(path, schedule(100000)));
    EXPECT_TRUE(Facility()->pending().empty());

    ASSERT_TRUE(engine::Files::WriteAtomic(path, schedule(5000)));
    auto f = Facility();
    EXPECT_LE(f->pending().size(), 16u);
    f->ShowDue();
    EXPECT_EQ(shown.size(), 1u);
    f->ShowDue();
    EXPECT_EQ(shown.size(), 1u) << "each moved past now";
}

}  // namespace
