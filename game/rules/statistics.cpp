/*
 * Keeps the counters in the preference store itself: recording reads the stored value and writes
 * the new one back, with no copy held in between. load() returns a snapshot that later recording
 * does not update.
 */
#include "game/rules/statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/prefs/prefs.h"

namespace game {

namespace {

// The keys reset() deletes. A new counter needs its key here too, or its value would outlive a
// reset.
constexpr const char* ALL_KEYS[] = {
    Statistics::PREF_KEY_GAMES_PLAYED,    Statistics::PREF_KEY_GAMES_WON,
    Statistics::PREF_KEY_BIDS_EXACT,      Statistics::PREF_KEY_BIDS_BEATEN,
    Statistics::PREF_KEY_BIDS_MISSED,     Statistics::PREF_KEY_BEST_TOTAL_TENTHS,
    Statistics::PREF_KEY_WIN_RUN,         Statistics::PREF_KEY_BEST_WIN_RUN,
    Statistics::PREF_KEY_GAMES_WITH_HINT,
};

std::int32_t counter(const char* key) {
    return std::max(0, engine::prefs().getInt(key, 0));
}

void bump(const char* key) {
    const std::int32_t now = counter(key);
    // At the largest 32-bit value the counter stays where it is, since adding one would overflow.
    if (now < std::numeric_limits<std::int32_t>::max()) engine::prefs().setInt(key, now + 1);
}

}  // namespace

Statistics Statistics::load() {
    Statistics s;
    s.gamesPlayed = counter(PREF_KEY_GAMES_PLAYED);
    s.gamesWon = counter(PREF_KEY_GAMES_WON);
    s.bidsExact = counter(PREF_KEY_BIDS_EXACT);
    s.bidsBeaten = counter(PREF_KEY_BIDS_BEATEN);
    s.bidsMissed = counter(PREF_KEY_BIDS_MISSED);
    // Read without counter(), which would turn a negative best total such as -35 into 0.
    s.bestTotalTenths = engine::prefs().getInt(PREF_KEY_BEST_TOTAL_TENTHS, 0);
    s.winRun = counter(PREF_KEY_WIN_RUN);
    s.bestWinRun = counter(PREF_KEY_BEST_WIN_RUN);
    s.gamesWithHint = counter(PREF_KEY_GAMES_WITH_HINT);
    return s;
}

void Statistics::recordDeal(std::int32_t bid, std::int32_t tricks) {
    bump(tricks == bid ? PREF_KEY_BIDS_EXACT : tricks > bid ? PREF_KEY_BIDS_BEATEN : PREF_KEY_BIDS_MISSED);
}

void Statistics::recordGame(float total, bool won, bool hinted) {
    engine::PrefsStore& store = engine::prefs();
    // Must be read before the games counter is bumped below. It lets a first total of -2 be stored
    // as -20, which would not beat the default of 0.
    const bool first = counter(PREF_KEY_GAMES_PLAYED) == 0;
    // Rounded because a float 4.2 is slightly below 4.2, and cutting off the fraction would give
    // 41 tenths instead of 42.
    const auto tenths = static_cast<std::int32_t>(std::lround(static_cast<double>(total) * 10.0));
    if (first || tenths > store.getInt(PREF_KEY_BEST_TOTAL_TENTHS, 0))
        store.setInt(PREF_KEY_BEST_TOTAL_TENTHS, tenths);
    bump(PREF_KEY_GAMES_PLAYED);
    if (hinted) bump(PREF_KEY_GAMES_WITH_HINT);
    if (!won) {
        // A lost game ends the current run; the best run keeps its value.
        store.setInt(PREF_KEY_WIN_RUN, 0);
        return;
    }
    bump(PREF_KEY_GAMES_WON);
    bump(PREF_KEY_WIN_RUN);
    if (counter(PREF_KEY_WIN_RUN) > counter(PREF_KEY_BEST_WIN_RUN))
        store.setInt(PREF_KEY_BEST_WIN_RUN, counter(PREF_KEY_WIN_RUN));
}

void Statistics::reset() {
    for (const char* key : ALL_KEYS) engine::prefs().deleteKey(key);
}

}  // namespace game
