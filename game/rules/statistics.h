#pragma once
// The human seat's record across games, kept in the preference store: games played and won, deals
// whose bid was made exactly, beaten or missed, the best game total, the current and best run of
// games won, and the games in which the player asked for a hint. A counter that is missing, holds a text or
// is negative (a hand-edited or half-damaged file) reads as 0; a damaged file as a whole gives the store's
// defaults, so every counter starts at 0.

#include <cstdint>

namespace game {

struct Statistics {
    static constexpr const char* PREF_KEY_GAMES_PLAYED = "statGamesPlayed";
    static constexpr const char* PREF_KEY_GAMES_WON = "statGamesWon";
    static constexpr const char* PREF_KEY_BIDS_EXACT = "statBidsExact";
    static constexpr const char* PREF_KEY_BIDS_BEATEN = "statBidsBeaten";
    static constexpr const char* PREF_KEY_BIDS_MISSED = "statBidsMissed";
    // The best game total in tenths of a point (a total can be negative); meaningful once a game is played.
    static constexpr const char* PREF_KEY_BEST_TOTAL_TENTHS = "statBestTotalTenths";
    static constexpr const char* PREF_KEY_WIN_RUN = "statWinRun";
    static constexpr const char* PREF_KEY_BEST_WIN_RUN = "statBestWinRun";
    static constexpr const char* PREF_KEY_GAMES_WITH_HINT = "statGamesWithHint";

    std::int32_t gamesPlayed = 0;
    std::int32_t gamesWon = 0;
    std::int32_t bidsExact = 0;
    std::int32_t bidsBeaten = 0;
    std::int32_t bidsMissed = 0;
    std::int32_t bestTotalTenths = 0;
    std::int32_t winRun = 0;
    std::int32_t bestWinRun = 0;
    std::int32_t gamesWithHint = 0;

    // The record as stored now.
    static Statistics load();
    // Counts one deal of the human seat and stores the counter it changed.
    static void recordDeal(std::int32_t bid, std::int32_t tricks);
    // Counts one finished game: the human seat's total, whether it won and whether a hint was shown
    // in it. Stores what changed.
    static void recordGame(float total, bool won, bool hinted = false);
    // Sets every counter back to 0.
    static void reset();
};

}  // namespace game
