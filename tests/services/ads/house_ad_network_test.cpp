/*
 * Tests the house network behind a real AdManager, with a recording view in place of the overlay.
 * Showing an ad opens the view, scheduler ticks drive its countdown, and closing it makes the
 * network report the outcome to the manager. The manager posts the player's answer to a queue, and
 * it reaches results only when that queue runs. Because the tests hold both the scheduler and the
 * queue, they can look at the state between a close and its answer.
 */
#include "services/ads/house_ad_network.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/time/main_thread_queue.h"
#include "engine/time/scheduler.h"
#include "services/ads/ad_manager.h"
#include "services/ads/ad_manager_fixture.h"
#include "services/ads/recording_house_ad_view.h"

namespace services::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The service as the desktop build runs it: the house network serves the
// placement entry listed first, the other two networks never fill.
class HouseAdTest : public ::testing::Test {
  protected:
    HouseAdTest() {
        settings.rewardedPlacementId = "Rewarded_House";
        settings.house.countdownSeconds = 3;
        auto viewOwned = std::make_unique<RecordingHouseAdView>();
        // Raw pointers are taken before ownership moves on. The view ends up owned by the network
        // and the network by the manager, so view and house are valid only while the manager
        // lives.
        view = viewOwned.get();
        auto houseOwned =
            std::make_unique<HouseAdNetwork>(settings.house, std::move(viewOwned), scheduler);
        house = houseOwned.get();
        manager = std::make_unique<AdManager>(
            AdManager::Networks{std::make_unique<ScriptedUnitAdNetwork>(),
                                std::make_unique<ScriptedCachedVideoNetwork>(),
                                std::move(houseOwned)},
            settings, [this](std::function<void()> action) { queue.Post(std::move(action)); },
            [](std::string_view) -> std::optional<std::string> {
                // The same list is returned for whatever name is asked, with kPlacement first so
                // that AdAvailable picks it.
                return ConfigText({kPlacement, kUnit, kCached});
            });
        manager->Start();
    }

    // Asks for a video as every bonus button does and shows it.
    void Watch() {
        std::optional<AdConfig> ad = manager->AdAvailable(ADKIND_REWARD);
        ASSERT_EQ(ad, kPlacement);
        manager->ShowRewardAd(*ad, [this](bool earned) { results.push_back(earned); });
    }

    // Frames as the game loop runs them: timed sequences, then the action queue.
    void Frames(double seconds, int count) {
        // The queue runs after the tick, so an answer posted during a tick is delivered in the
        // same pass.
        for (int i = 0; i < count; ++i) {
            scheduler.Tick(seconds);
            queue.RunAll();
        }
    }

    AdSettings settings;
    // Scheduler and queue are declared before the manager and so destroyed after it; the network
    // was built on the one and the posting callback uses the other.
    engine::Scheduler scheduler;
    engine::MainThreadQueue queue;
    RecordingHouseAdView* view = nullptr;
    HouseAdNetwork* house = nullptr;
    std::unique_ptr<AdManager> manager;
    std::vector<bool> results;
};

struct CloseCase {
    // Becomes part of the test's name, so it must be unique and free of spaces and punctuation.
    const char* name;
    int framesBeforeClose;  // of a quarter second each
    bool earned;
    // The numbers the view is expected to show, in order, each one once; 0 appears only when the
    // video was watched to the end.
    std::vector<int> countdown;
};

class HouseAdClose : public HouseAdTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(HouseAdClose, EarnsOnlyWhenWatchedToTheEnd) {
    Watch();
    EXPECT_TRUE(view->open);
    Frames(0.25f, GetParam().framesBeforeClose);
    EXPECT_THAT(results, IsEmpty()) << "nothing before the player closes";
    // Reaching the end gives no answer by itself. The close does, and the answer depends on
    // whether the countdown had finished by then.
    view->PressClose();
    EXPECT_FALSE(view->open);
    EXPECT_THAT(results, IsEmpty()) << "never from inside the close press";
    queue.RunAll();
    EXPECT_THAT(results, ElementsAre(GetParam().earned));
    EXPECT_EQ(view->secondsShown, GetParam().countdown);
    EXPECT_EQ(view->finished, GetParam().earned);

    // The next video is ready at once, and a second close does nothing.
    view->PressClose();
    queue.RunAll();
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(manager->AdAvailable(ADKIND_REWARD), kPlacement);
}

// The video lasts 3 seconds, or 12 frames. Five frames are 1.25 seconds, leaving 1.75, which
// rounds up to 2. Eleven leave 0.25, still shown as 1 and not earned; the twelfth brings 0 and the
// reward.
INSTANTIATE_TEST_SUITE_P(Cases, HouseAdClose,
                         ::testing::Values(CloseCase{"ClosedAtOnce", 0, false, {3}},
                                           CloseCase{"ClosedMidway", 5, false, {3, 2}},
                                           CloseCase{
                                               "ClosedJustBeforeTheEnd", 11, false, {3, 2, 1}},
                                           CloseCase{"ClosedAtTheEnd", 12, true, {3, 2, 1, 0}},
                                           CloseCase{"ClosedLongAfter", 40, true, {3, 2, 1, 0}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(HouseAdTest, FrameLengthDoesNotChangeTheEnd) {
    // Each pair covers 3 seconds or more. The single 10-second frame must stop at 3 elapsed, and
    // the many short frames must finish even if their sum misses 3 by a rounding error.
    for (auto [seconds, frames] :
         {std::pair{10.0, 1}, std::pair{0.1, 30}, std::pair{1.0 / 60, 180}}) {
        SCOPED_TRACE(seconds);
        // All three passes share one fixture, so answers from the pass before have to go.
        results.clear();
        Watch();
        Frames(seconds, frames);
        EXPECT_TRUE(view->finished);
        EXPECT_FLOAT_EQ(view->elapsed, 3);
        EXPECT_EQ(view->secondsShown.back(), 0);
        view->PressClose();
        queue.RunAll();
        EXPECT_THAT(results, ElementsAre(true));
    }
}

TEST_F(HouseAdTest, CountdownStartsAfreshForEveryVideo) {
    // Five idle seconds, longer than a whole video, must not count towards the next one.
    Frames(5, 1);
    Watch();
    // The first number is there as soon as the video opens, before any tick.
    EXPECT_THAT(view->secondsShown, ElementsAre(3));
    Frames(1, 2);
    view->PressClose();
    queue.RunAll();
    Watch();
    Frames(1, 1);
    EXPECT_FALSE(view->finished);
    // Two seconds of the first video have passed, yet one more tick shows 2 and does not finish:
    // both the elapsed time and the recorded numbers restart with each opening.
    EXPECT_THAT(view->secondsShown, ElementsAre(3, 2));
    EXPECT_THAT(results, ElementsAre(false));
}

// The single false belongs to the second call. The first video then plays its full 3 seconds and
// is closed, but adds no answer, so results keeps one entry.
TEST_F(HouseAdTest, SecondShowWhileOnScreenIsRefused) {
    Watch();
    Watch();
    queue.RunAll();
    EXPECT_THAT(results, ElementsAre(false)) << "the second handler hears of the refusal";
    EXPECT_EQ(view->opened, 1);
    Frames(1, 3);
    view->PressClose();
    queue.RunAll();
    EXPECT_THAT(results, ElementsAre(false)) << "the first video's end finds no handler";
}

TEST_F(HouseAdTest, OverlayGoneWithItsSceneEndsTheShow) {
    // Two frames are half a second and count as skipped; twenty are 5 seconds, past the end, and
    // count as earned.
    for (int frames : {2, 20}) {
        SCOPED_TRACE(frames);
        Watch();
        Frames(0.25, frames);
        // The view disappears without reporting a close, so the network has to notice on its next
        // tick.
        view->open = false;
        Frames(0.25, 1);
        EXPECT_FALSE(house->IsShowing());
    }
    EXPECT_THAT(results, ElementsAre(false, true));
    Watch();
    EXPECT_EQ(view->opened, 3);
}

TEST(HouseAdNetwork, RefusesBeforeInitialisation) {
    // Records load results and errors directly, since this test uses the network without a
    // manager. The initialisation callbacks stay empty because a later successful Load is the
    // proof.
    struct Listener : PlacementAdListener {
        void OnInitializationComplete() override {}
        void OnInitializationFailed(PlacementError, const std::string&) override {}
        void OnAdLoaded(const std::string&) override { ++loaded; }
        void OnAdFailedToLoad(const std::string&, PlacementError error,
                              const std::string&) override {
            errors.push_back(error);
        }
        void OnShowFailure(const std::string&, PlacementError error, const std::string&) override {
            errors.push_back(error);
        }
        void OnShowComplete(const std::string&, PlacementShowState) override {}
        int loaded = 0;
        std::vector<PlacementError> errors;
    } listener;
    auto viewOwned = std::make_unique<RecordingHouseAdView>();
    RecordingHouseAdView& view = *viewOwned;
    engine::Scheduler scheduler;
    HouseAdNetwork house({}, std::move(viewOwned), scheduler);
    house.Load("p", listener);
    house.Show("p", listener);
    // Both refusals arrive before the calls return: no tick or queue run comes in between.
    EXPECT_THAT(listener.errors,
                ElementsAre(PlacementError::NotInitialized, PlacementError::NotInitialized));
    EXPECT_EQ(view.opened, 0);
    house.Initialize("g", false, listener);
    house.Load("p", listener);
    // A count of exactly one also shows that the Load refused earlier was not kept and carried out
    // after Initialize.
    EXPECT_EQ(listener.loaded, 1);
}

}  // namespace
}  // namespace services::testing
