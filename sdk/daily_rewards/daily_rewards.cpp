// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "sdk/daily_rewards/daily_rewards.h"

#include <algorithm>
#include <cstdio>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "engine/platform/json_reader.h"
#include "engine/platform/services.h"
#include "engine/ui/widgets.h"

namespace sdk {

namespace {

// Decides when the seven-day calendar and the timed chest may be claimed, records each claim and
// keeps both panels up to date. Readiness is not cached: it is worked out from the stored keys and
// the engine's clock, by calendarStateAt for the calendar and readyAtMoment for the chest. A claim
// checks that answer, writes its keys and raises its event in one transaction, then refreshes the
// panel. While a panel is open, update redraws it, so midnight or the end of an interval shows by
// itself.
constexpr const char* kLastReward = "LastReward";
// Renaming a key drops the history stored under the old name: without this one the calendar counts
// as never claimed.
constexpr const char* kLastRewardTime = "LastRewardTime";
constexpr const char* kTimedRewardsTime = "TimedRewardsTime";

engine::SystemTime now() { return engine::Engine::current().wallClock().now(); }
engine::Preferences& prefs() { return engine::Engine::current().preferences(); }

// Warns once about each broken value (the state is worked out every frame).
void warnOnce(const std::string& problem) {
    // The text includes the broken value, so a different broken value gets a warning of its own.
    // The list lasts as long as the process.
    static std::vector<std::string> warned;
    if (std::find(warned.begin(), warned.end(), problem) != warned.end()) return;
    warned.push_back(problem);
    engine::Console::warning("Daily rewards: " + problem + "; the calendar starts again at day 1");
}

// Replaces only the first "{}". A format without one comes back unchanged, so a translation may
// leave the value out. The chest's foundFormat goes through here too, with a record instead of a
// time.
std::string withTime(const std::string& format, const std::string& time) {
    const size_t at = format.find("{}");
    return at == std::string::npos ? format : format.substr(0, at) + time + format.substr(at + 2);
}

// All or nothing: one bad record discards the whole list in favour of the fallback, because
// dropping a single entry would shift the days after it.
std::vector<RewardRecord> readRewards(const engine::JsonValue& list, const std::vector<RewardRecord>& fallback) {
    if (!list.present()) return fallback;
    if (!list.isArray() || list.size() == 0 || list.size() > 64) {
        list.fail("must be a list of 1 to 64 rewards");
        return fallback;
    }
    std::vector<RewardRecord> out;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto item = list[i];
        // The fallback -1 lies outside 0..1,000,000, so the test below can tell a failed read from
        // a genuine reward of 0.
        RewardRecord r{item["unit"].required().asString("", 64), item["reward"].required().asInt(-1, 0, 1'000'000)};
        if (r.unit.empty() || r.reward < 0) return fallback;
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace

// ---- settings ----

RewardSettings RewardSettings::defaults() {
    // load falls back on these lists, so they must keep its rules themselves: seven daily records
    // and at least one timed record.
    RewardSettings s;
    s.daily = {{"Coins", 5000}, {"Coins", 10000}, {"Vehicle", 1}, {"Coins", 20000},
               {"Coins", 30000}, {"Vehicles", 2}, {"Coins", 50000}};
    s.timed = {{"Stars", 3}, {"Stars", 5}, {"Stars", 10}};
    s.intervalHours = 4;
    return s;
}

RewardSettings RewardSettings::load(const std::filesystem::path& assetsFolder) {
    RewardSettings s = defaults();
    const nlohmann::json json = engine::readSettingsFile(assetsFolder, "settings/daily_rewards.json");
    engine::JsonReader reader("settings/daily_rewards.json", engine::JsonReader::Policy::KeepDefault);
    const engine::JsonValue root = reader.root(json);
    const std::vector<RewardRecord> daily = readRewards(root["daily"], s.daily);
    // readRewards accepts 1 to 64 records, so the calendar's exact length is checked here: a valid
    // list of five is refused and the defaults stay. A fallback list already has seven and passes
    // without a second error.
    if (daily.size() == static_cast<size_t>(DailyRewards::kDays)) s.daily = daily;
    else root["daily"].fail("must hold exactly 7 rewards, one per day");
    s.timed = readRewards(root["timed"], s.timed);
    // From one minute to one week (168 hours).
    s.intervalHours = root["intervalHours"].asDouble(s.intervalHours, 1.0 / 60, 24 * 7);
    return s;
}

// ---- the calendar ----

CalendarState DailyRewards::stateAt(const engine::Preferences& store, engine::SystemTime at) {
    // calendarStateAt gets only a view of this string, so it must live until that call returns. A
    // missing key stays nullopt and starts the calendar silently, whereas unreadable text starts
    // it with a warning.
    std::optional<std::string> text;
    if (store.hasKey(kLastRewardTime)) text = store.getString(kLastRewardTime);
    // The default 0 is outside 1..7, so a stored time without a stored day restarts the calendar
    // with a warning.
    const int lastDay = store.getInt(kLastReward, 0);
    std::string problem;
    const CalendarState s = calendarStateAt(text ? std::optional<std::string_view>(*text) : std::nullopt, lastDay, at, &problem);
    if (!problem.empty()) warnOnce(problem);
    return s;
}

CalendarState DailyRewards::state() const { return stateAt(prefs(), now()); }

// Days count from 1 and the list from 0: day 3 reads daily[2].
RewardRecord DailyRewards::GetReward(int day) const {
    if (day < 1 || day > static_cast<int>(settings.daily.size())) return {};
    return settings.daily[day - 1];
}

bool DailyRewards::ClaimPrize() {
    auto& store = prefs();
    // One reading serves the check, the stored time and the message, so a claim made around
    // midnight cannot be judged on one date and recorded on another.
    const engine::SystemTime at = now();
    const CalendarState s = stateAt(store, at);
    if (!s.claimable) {
        engine::Console::info("Daily reward: already claimed today; the next opens in " +
                              sdk::countdownText(at, s.nextClaimAt));
        return false;
    }
    // The inner block ends the transaction before refresh reads the store again.
    bool saved = false;
    {
        engine::Preferences::Transaction together(store);
        store.setInt(kLastReward, s.dayToClaim);
        store.setString(kLastRewardTime, engine::formatRoundTrip(at));
        // Raised before the commit so that what the handlers write joins the two keys. Being
        // called is therefore not yet proof that the claim was saved; the return value tells that.
        onClaimPrize.raise(s.dayToClaim);
        saved = together.commit();
    }
    if (saved) engine::Console::info("Daily reward: day " + std::to_string(s.dayToClaim) + " claimed");
    else engine::Console::error("Daily reward: the claim of day " + std::to_string(s.dayToClaim) +
                                " could not be saved; it stays claimable");
    refresh();
    return saved;
}

void DailyRewards::awake() {
    // The first component to wake keeps the slot, and a later one leaves it alone. onDestroy
    // clears it only for its holder, so destroying a spare does not disconnect the one in use.
    if (!instance) instance = this;
}

void DailyRewards::onDestroy() {
    if (instance == this) instance = nullptr;
}

void DailyRewards::Open() {
    if (panel) panel->setActive(true);
    // Redraws at once instead of leaving old marks on show until the next update.
    refresh();
}

void DailyRewards::Close() {
    if (panel) panel->setActive(false);
}

bool DailyRewards::isOpen() const { return panel && panel->activeInHierarchy(); }

void DailyRewards::update() {
    if (isOpen()) refresh();
}

void DailyRewards::refresh() {
    const engine::SystemTime at = now();
    const CalendarState s = stateAt(prefs(), at);
    // cells[0] is day 1. With day 3 claimed yesterday, cells 1 to 3 are marked claimed, 4 glows
    // and 5 to 7 are locked; after today's claim 4 is marked too and nothing glows.
    for (size_t i = 0; i < cells.size(); ++i) {
        DayCell& cell = cells[i];
        const DayState state = s.day(static_cast<int>(i) + 1);
        if (cell.claimedMark) cell.claimedMark->setActive(state == DayState::Claimed);
        if (cell.todayGlow) cell.todayGlow->setActive(state == DayState::Today);
        if (cell.lock) cell.lock->setActive(state == DayState::Locked);
    }
    if (claimButton) claimButton->interactable = s.claimable;
    // nextClaimAt is set only when no claim is possible, so it is read only in that case.
    if (countdownText)
        countdownText->text = s.claimable ? readyText : withTime(nextRewardFormat, sdk::countdownText(at, s.nextClaimAt));
}

// ---- the chest ----

namespace {

std::optional<engine::SystemTime> lastOpened() {
    if (!prefs().hasKey(kTimedRewardsTime)) return std::nullopt;
    const std::string text = prefs().getString(kTimedRewardsTime);
    auto moment = engine::parseRoundTrip(text);
    if (!moment) {
        // Remembers just the latest bad text, which is enough to stop a repeat on each frame while
        // the panel is open.
        static std::string warned;
        if (warned != text) {
            warned = text;
            engine::Console::warning("Timed rewards: \"TimedRewardsTime\" is not a date and time (\"" + text +
                                     "\"); the chest is ready");
        }
    }
    return moment;
}

std::string describeRecord(const TimedRewards& chest, const RewardRecord& r) {
    return chest.describe ? chest.describe(r) : std::to_string(r.reward) + " " + r.unit;
}

// When a chest last opened at `last` (none: never) opens again, seen at `at`.
engine::SystemTime readyAtMoment(const RewardSettings& settings, std::optional<engine::SystemTime> last,
                                 engine::SystemTime at) {
    if (!last) return at;
    // intervalHours may be a fraction, so it is turned into seconds as a double first and then cut
    // to the clock's own ticks: 4 hours give 14,400 seconds.
    const auto interval = std::chrono::duration_cast<engine::SystemTime::duration>(
        std::chrono::duration<double>(settings.intervalHours * 3600.0));
    // Never earlier than `at`. With 4 hours and an opening at 10:00, a look at 12:00 gives 14:00
    // and a look at 15:00 gives 15:00, which isReady takes as ready.
    return std::max(at, *last + interval);
}

}  // namespace

engine::SystemTime TimedRewards::readyAt() const { return readyAtMoment(settings, lastOpened(), now()); }

bool TimedRewards::isReady() const {
    const engine::SystemTime at = now();
    return readyAtMoment(settings, lastOpened(), at) <= at;
}

// Counts whole intervals since the clock's epoch and takes the remainder by the number of records.
// With 4 hours and three records, second 1,000,000 is in turn 69, so index 0. The offer thus
// changes with the clock, not with openings. Adding the size before the second remainder keeps the
// index in range for a time before the epoch, where the first remainder is negative.
int TimedRewards::rewardIndex() const {
    if (settings.timed.empty()) return 0;
    // settings is a public field that need not come from load, so the floor of 60 seconds rules
    // out a division by zero.
    const double interval = std::max(60.0, settings.intervalHours * 3600.0);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now().time_since_epoch()).count();
    const long long turn = static_cast<long long>(static_cast<double>(seconds) / interval);
    return static_cast<int>(((turn % static_cast<long long>(settings.timed.size())) + settings.timed.size()) %
                            settings.timed.size());
}

// Counts from 0, unlike the calendar's days.
RewardRecord TimedRewards::GetReward(int index) const {
    if (index < 0 || index >= static_cast<int>(settings.timed.size())) return {};
    return settings.timed[index];
}

bool TimedRewards::ClaimPrize() {
    auto& store = prefs();
    if (!isReady()) {
        engine::Console::info("Timed reward: the chest opens in " + sdk::countdownText(now(), readyAt()));
        return false;
    }
    // Fixed before the event, so the handlers and the "found" text speak of the same record even
    // if the turn changes meanwhile.
    const int index = rewardIndex();
    bool saved = false;
    {
        engine::Preferences::Transaction together(store);
        store.setString(kTimedRewardsTime, engine::formatRoundTrip(now()));
        onClaimPrize.raise(index);
        saved = together.commit();
    }
    if (saved) {
        // Set before refresh, which shows lastPrize once the chest is shut.
        lastPrize = withTime(foundFormat, describeRecord(*this, GetReward(index)));
        engine::Console::info("Timed reward: chest opened, reward " + std::to_string(index));
    } else {
        engine::Console::error("Timed reward: opening the chest could not be saved; it stays ready");
    }
    refresh();
    return saved;
}

void TimedRewards::awake() {
    if (!instance) instance = this;
}

void TimedRewards::onDestroy() {
    if (instance == this) instance = nullptr;
}

void TimedRewards::Open() {
    if (panel) panel->setActive(true);
    refresh();
}

void TimedRewards::Close() {
    if (panel) panel->setActive(false);
}

bool TimedRewards::isOpen() const { return panel && panel->activeInHierarchy(); }

void TimedRewards::update() {
    if (isOpen()) refresh();
}

void TimedRewards::refresh() {
    const bool ready = isReady();
    if (claimButton) claimButton->interactable = ready;
    if (lid) lid->setActive(!ready);
    if (openLid) openLid->setActive(ready);
    if (countdownText) countdownText->text = ready ? readyText : withTime(opensInFormat, sdk::countdownText(now(), readyAt()));
    // The same line shows the offer while the chest is ready and the last prize while it is shut.
    if (rewardText) rewardText->text = ready ? describeRecord(*this, GetReward(rewardIndex())) : lastPrize;
}

std::string countdownText(engine::SystemTime from, engine::SystemTime to) {
    // The cast cuts towards zero, so 1.5 seconds give 1 and the next line makes it 2. A negative
    // span is not raised and ends at 0 through the max below.
    long long left = std::chrono::duration_cast<std::chrono::seconds>(to - from).count();
    // A part of a second still to go counts as a whole one: "00:00:00" only once it is there.
    if (to - from > std::chrono::seconds(left)) ++left;
    left = std::max(0LL, left);
    char text[48];
    // Hours are not wrapped into days: 18,753 seconds read "05:12:33" and 442,800 read
    // "123:00:00".
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", left / 3600, left / 60 % 60, left % 60);
    return text;
}

}  // namespace sdk
