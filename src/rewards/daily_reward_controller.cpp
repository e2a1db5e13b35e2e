#include "rewards/daily_reward_controller.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/scene/node_tweens.h"
#include "engine/storage/key_value_store.h"
#include "engine/text/translation.h"
#include "engine/time/clock.h"
#include "engine/time/scheduler.h"
#include "rewards/calendar.h"
#include "rewards/reward_panel_controller.h"
#include "ui/panel_art.h"

namespace rewards {

namespace {

constexpr std::size_t kColumns = 4;
constexpr float kSlotPitch = 150;
constexpr engine::Vec2 kSlotSize{140, 180};
constexpr float kFirstRowY = 236;
constexpr float kRowPitch = 196;

template <typename T>
std::optional<T> ParseDecimal(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string DecimalText(const DailyRewardController::SettingValue& value) {
    return std::visit([](auto v) { return std::to_string(v); }, value);
}

// The store's text read in the type of the sample; the sample when the text is empty or
// does not fit.
DailyRewardController::SettingValue FromText(std::string_view key, const std::string& text,
                                             const DailyRewardController::SettingValue& sample) {
    if (text.empty()) return sample;
    auto parsed = std::visit(
        [&](auto s) -> std::optional<DailyRewardController::SettingValue> {
            if (auto v = ParseDecimal<decltype(s)>(text)) return *v;
            return std::nullopt;
        },
        sample);
    if (parsed) return *parsed;
    engine::Log::Write(std::string(key) + ": stored value \"" + text +
                       "\" cannot be read; taken as absent");
    return sample;
}

}  // namespace

std::map<std::string, DailyRewardController::SettingValue, std::less<>>&
DailyRewardController::settings() {
    static std::map<std::string, SettingValue, std::less<>> registry = {
        {std::string(DAILY_DAYS_ID), std::int32_t{0}},
        {std::string(DAILY_LAST_DAY_ID), std::int64_t{0}}};
    return registry;
}

void DailyRewardController::ResetSettings() {
    settings() = {{std::string(DAILY_DAYS_ID), std::int32_t{0}},
                  {std::string(DAILY_LAST_DAY_ID), std::int64_t{0}}};
}

void DailyRewardController::LoadSettings(const engine::KeyValueStore& store) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : settings()) keys.push_back(key);
    for (const std::string& key : keys) {
        SettingValue& value = settings()[key];
        value = FromText(key, store.GetString(key, ""), value);
    }
}

DailyRewardController::SettingValue DailyRewardController::SettingGet(std::string_view key) {
    const auto it = settings().find(key);
    if (it == settings().end()) {
        engine::Log::Write(UNKNOWN_KEY_ERROR);
        return std::int32_t{0};
    }
    return it->second;
}

std::optional<DailyRewardController::SettingValue> DailyRewardController::SettingGet(
    const engine::KeyValueStore& store, std::string_view key, SettingValue sample) {
    const auto it = settings().find(key);
    if (it == settings().end()) {
        engine::Log::Write(UNKNOWN_KEY_ERROR);
        return std::nullopt;
    }
    const std::string text = store.GetString(key, "");
    return text.empty() ? it->second : FromText(key, text, sample);
}

void DailyRewardController::SettingSet(engine::KeyValueStore& store, std::string_view key,
                                       SettingValue value) {
    const auto it = settings().find(key);
    if (it == settings().end()) {
        engine::Log::Write(UNKNOWN_KEY_ERROR);
        return;
    }
    it->second = value;
    store.SetString(key, DecimalText(value));
}

std::int32_t DailyRewardController::DailyDays(const engine::KeyValueStore& store) {
    return store.GetInt(DAILY_DAYS_ID, 0);
}

void DailyRewardController::SetDailyDays(engine::KeyValueStore& store, std::int32_t days) {
    store.SetInt(DAILY_DAYS_ID, days);
}

std::int64_t DailyRewardController::DailyLastDay() {
    return std::visit([](auto v) { return static_cast<std::int64_t>(v); },
                      SettingGet(DAILY_LAST_DAY_ID));
}

void DailyRewardController::SetDailyLastDay(engine::KeyValueStore& store, std::int64_t packed) {
    SettingSet(store, DAILY_LAST_DAY_ID, packed);
}

DailyRewardController::DailyRewardController(ui::PanelArt& art, engine::Node& canvas,
                                             RewardServices services,
                                             std::vector<DailySlotData> slots,
                                             RewardPanelController& rewardPanel)
    : services_(std::move(services)), rewardPanel_(rewardPanel) {
    engine::Node& root = art.FullScreenPanel(canvas, "panelDaily");
    panel = root;
    DailyCanvasGroup = &root.AddCanvasGroup();
    DailyCanvasGroup->SetBlocksRaycasts(false);
    DailyCanvasGroup->SetAlpha(0);
    art.Dim(root);
    engine::Node& card =
        art.Card(root, "Content", "UI/panel_large", {656, 820}, engine::TextId("DAILY REWARD"));
    Content = card;
    const ui::ShellSceneData& data = art.data();
    for (std::size_t i = 0; i < slots.size(); ++i)
        BuildSlot(art, card, i, slots.size(), std::move(slots[i]));

    engine::Node& signIn = card.CreateChild("signInObject");
    signIn.AddRect().Stretch();
    signInObject = signIn;
    btnSignInDouble = art.Button(signIn, "btnSignInDouble", "UI/btn_video", {0, -148}, {420, 110},
                                 engine::TextId("CLAIM X2"), {}, 42);
    if (engine::Node* text = btnSignInDouble->Find("Text"))
        text->rect()->SetAnchoredPosition({40, 4});
    btnSignIn = art.Button(signIn, "btnSignIn", "UI/btn_green", {0, -268}, {300, 92},
                           engine::TextId("CLAIM"), {}, 38);

    engine::Node& countDown = card.CreateChild("countDownTimerObject");
    countDown.AddRect().Stretch();
    countDownTimerObject = countDown;
    art.Text(countDown, "lbNext", {0, -138}, {520, 50}, engine::TextId("Next reward in"), 36,
             data.text);
    engine::Node& pill = art.Picture(countDown, "Pill", "UI/counter_bg", {0, -222}, {300, 92});
    pill.image()->SetRaycastTarget(false);
    sameDayObject = art.Text(pill, "sameDayObject", {0, 2}, {280, 80}, "00:00:00", 56, data.title);
    countDown.SetActive(false);

    btnClose =
        art.RoundButton(card, "btnClose", "UI/btn_round_orange", "UI/ic_close", {300, 366}, 96);

    btnSignIn->button()->OnClick(*this, [this] { SignInButton(); });
    btnSignInDouble->button()->OnClick(*this, [this] { SignInDoubleButton(); });
    btnClose->button()->OnClick(*this, [this] { CloseButton(); });
}

void DailyRewardController::KeepTicking() {
    // Only while the countdown shows: a screen at rest lets the frame loop idle, and Show
    // reads the clock afresh.
    if (!isCountingDown || !IsShowing || ticker_.Running()) return;
    ticker_ = services_.scheduler.Start(*this, [this]() -> engine::Task {
        while (isCountingDown && IsShowing) {
            co_await engine::nextFrame();
            Tick(services_.scheduler.LastDelta());
        }
    });
}

DailyRewardController::~DailyRewardController() = default;

void DailyRewardController::BuildSlot(ui::PanelArt& art, engine::Node& card, std::size_t index,
                                      std::size_t total, DailySlotData data) {
    const ui::ShellSceneData& colours = art.data();
    const std::size_t column = index % kColumns;
    const std::size_t row = index / kColumns;
    // The last day stretches over the free places of its row, as the cycle's big prize.
    const std::size_t span = index + 1 == total ? kColumns - column : 1;
    const float width = kSlotSize.x + kSlotPitch * static_cast<float>(span - 1);
    const float x = -kSlotPitch * 1.5f + kSlotPitch * static_cast<float>(column) +
                    kSlotPitch * static_cast<float>(span - 1) / 2;
    const float y = kFirstRowY - kRowPitch * static_cast<float>(row);

    DailyReward slot;
    slot.gameRewardModels = std::move(data.gameRewardModels);
    engine::Node& base = art.Picture(card, "Day" + std::to_string(index + 1), "UI/day_slot", {x, y},
                                     {width, kSlotSize.y});
    base.image()->SetRaycastTarget(false);
    slot.slot = base;
    engine::Node& today = art.Picture(base, "today", "UI/day_slot_today", {}, {width, kSlotSize.y});
    today.image()->SetRaycastTarget(false);
    slot.todayFrame = today;
    engine::Node& collected = base.CreateChild("collectedInfo");
    collected.AddRect().Stretch();
    art.Picture(collected, "Taken", "UI/day_slot_collected", {}, {width, kSlotSize.y})
        .image()
        ->SetRaycastTarget(false);
    art.Picture(collected, "Tick", "UI/collected_tick", {0, -12}, {84, 84})
        .image()
        ->SetRaycastTarget(false);
    slot.collectedInfo = collected;
    engine::Node& uncollected = base.CreateChild("uncollectedInfo");
    uncollected.AddRect().Stretch();
    slot.uncollectedInfo = uncollected;
    const std::size_t count = slot.gameRewardModels.size();
    const std::size_t columns = width > 200 ? 2 : 1;
    const std::size_t lines = (count + columns - 1) / columns;
    for (std::size_t i = 0; i < count; ++i) {
        const float cx = columns == 1 ? 0 : (i % columns == 0 ? -72.0f : 72.0f);
        const float cy =
            -14 + 25 * static_cast<float>(lines - 1) - 50 * static_cast<float>(i / columns);
        const GameRewardModel& reward = slot.gameRewardModels[i];
        art.Picture(uncollected, "Icon", RewardIcon(reward.rewardType), {cx - 24, cy}, {50, 50})
            .image()
            ->SetRaycastTarget(false);
        slot.textRewardAmounts.push_back(
            art.Text(uncollected, "Amount", {cx + 26, cy}, {54, 46}, "", 34, colours.title));
    }
    art.Text(base, "lbDay", {0, 62}, {width - 16, 40}, "", 28, colours.title)
        .label()
        ->SetText(engine::TextId("DAY {0}"), {std::to_string(index + 1)});
    rewards.push_back(std::move(slot));
}

void DailyRewardController::MarkSlot(DailyReward& slot, bool taken, bool today) {
    slot.collectedInfo->SetActive(taken);
    slot.uncollectedInfo->SetActive(!taken);
    slot.todayFrame->SetActive(today);
    const std::size_t n = std::min(slot.textRewardAmounts.size(), slot.gameRewardModels.size());
    for (std::size_t i = 0; i < n; ++i)
        slot.textRewardAmounts[i]->label()->SetText(
            std::to_string(slot.gameRewardModels[i].amount));
}

bool DailyRewardController::Due() {
    if (!settingsLoaded) return false;
    return !rewards.empty() && !SignedInToday(services_.clock.WallSeconds());
}

bool DailyRewardController::SignedInToday(double now) {
    const std::int64_t packed = DailyLastDay();
    if (packed == 0) return false;
    const auto last = calendar::Unpack(packed);
    if (!last) {
        if (!reportedUnreadable_)
            engine::Log::Write("daily_last_day: stored value " + std::to_string(packed) +
                               " names no moment; taken as never signed in");
        reportedUnreadable_ = true;
        return false;
    }
    // Each moment is read with the zone offset in force at that moment.
    return calendar::SameDate(services_.clock.ToLocal(*last), services_.clock.ToLocal(now));
}

void DailyRewardController::StartCountdown(double now) {
    secondsToNextDay = static_cast<float>(calendar::NextLocalMidnight(services_.clock, now) - now);
    sameDayObject->label()->SetText(calendar::CountdownText(secondsToNextDay));
    isCountingDown = true;
    KeepTicking();
}

bool DailyRewardController::Init() {
    if (!settingsLoaded) {
        LoadSettings(services_.store);
        settingsLoaded = true;
    }
    if (rewards.empty()) {
        signInObject->SetActive(false);
        countDownTimerObject->SetActive(false);
        return false;
    }
    std::int32_t days = DailyDays(services_.store);
    if (days < 0 || static_cast<std::size_t>(days) >= rewards.size()) {
        engine::Log::Write("daily_days: stored " + std::to_string(days) + " is not a day of the " +
                           std::to_string(rewards.size()) + "-day calendar; back to the first");
        days = 0;
        SetDailyDays(services_.store, 0);
    }
    const double now = services_.clock.WallSeconds();
    const bool due = !SignedInToday(now);
    for (std::size_t i = 0; i < rewards.size(); ++i)
        MarkSlot(rewards[i], static_cast<std::int32_t>(i) < days,
                 due && static_cast<std::int32_t>(i) == days);
    signInObject->SetActive(due);
    countDownTimerObject->SetActive(!due);
    if (!due) {
        StartCountdown(now);
    } else {
        isCountingDown = false;
    }
    return due;
}

bool DailyRewardController::ClaimedToday() const {
    return countDownTimerObject && countDownTimerObject->activeSelf();
}

void DailyRewardController::Tick(double deltaSeconds) {
    if (!isCountingDown || signInObject->activeSelf()) return;
    secondsToNextDay = std::max(0.0f, secondsToNextDay - static_cast<float>(deltaSeconds));
    sameDayObject->label()->SetText(calendar::CountdownText(secondsToNextDay));
    if (secondsToNextDay > 0) return;
    isCountingDown = false;
    Init();
}

void DailyRewardController::Show() {
    Init();
    Content->SetLocalScale({0, 0, 1});
    IsShowing = true;
    KeepTicking();
    DailyCanvasGroup->SetAlpha(1);
    // The calendar takes taps from its first frame: none may reach the home panel behind it.
    DailyCanvasGroup->SetBlocksRaycasts(true);
    panel->SetActive(true);
    engine::TweenScale(services_.tweens, *Content, {1, 1, 1}, scaleTime, engine::Ease::OutBack);
}

void DailyRewardController::Hide(bool showHome) {
    isCountingDown = false;
    IsShowing = false;
    engine::TweenScale(services_.tweens, *Content, {0, 0, 1}, scaleTime, engine::Ease::OutSine,
                       [this, showHome] {
                           DailyCanvasGroup->SetAlpha(0);
                           DailyCanvasGroup->SetBlocksRaycasts(false);
                           panel->SetActive(false);
                           if (showHome && services_.showHome) services_.showHome();
                       });
}

void DailyRewardController::CloseButton() {
    if (!IsShowing) return;
    if (services_.playButtonClicked) services_.playButtonClicked();
    Hide(true);
}

void DailyRewardController::SignInButton() {
    if (!IsShowing || !signInObject->activeSelf()) return;
    if (services_.playButtonClicked) services_.playButtonClicked();
    SignIn(rewards[static_cast<std::size_t>(DailyDays(services_.store))].gameRewardModels, 1);
}

void DailyRewardController::SignInDoubleButton() {
    if (!IsShowing || !signInObject->activeSelf()) return;
    if (services_.playButtonClicked) services_.playButtonClicked();
    WatchVideo(services_, [this](bool earned) { OnRewardFinished(earned); });
}

void DailyRewardController::OnRewardFinished(bool earned) {
    // The day may have been taken while the video played.
    if (!earned || !signInObject->activeSelf()) return;
    SignIn(rewards[static_cast<std::size_t>(DailyDays(services_.store))].gameRewardModels, 2);
}

void DailyRewardController::SignIn(const std::vector<GameRewardModel>& slotRewards,
                                   std::int32_t bonus) {
    std::int32_t days = DailyDays(services_.store) + 1;
    if (static_cast<std::size_t>(days) == rewards.size()) days = 0;
    SetDailyDays(services_.store, days);
    SetDailyLastDay(services_.store, calendar::PackLocal(services_.clock.WallSeconds()));
    Init();
    services_.scheduler.Start(*this, [this, slotRewards, bonus]() -> engine::Task {
        co_await engine::wait(0.5);
        rewardPanel_.ShowRewardPanel(slotRewards, {}, bonus);
    });
}

}  // namespace rewards
