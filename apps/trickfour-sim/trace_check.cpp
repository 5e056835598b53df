/*
 * Replays a trace line by line against a small model of the table and reports the first broken
 * rule. checkTrace() numbers and parses each line, then hands deal, play and trick events to one
 * Checker, whose hands, current trick and seat to play carry over from event to event. Events of
 * another kind pass without a check. The Checker records a failure instead of throwing it, and the
 * loop stops after the first one.
 */
#include "apps/trickfour-sim/trace_check.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <vector>

namespace sim {

namespace {

// A card token's suit letter is its first character ("H10" is a heart).
char suitOf(const std::string& token) {
    return token.empty() ? '?' : token[0];
}

class Checker {
public:
    void deal(const nlohmann::json& e) {
        // Counted before the checks, so the totals include the event that fails.
        ++mResult.deals;
        const auto& hands = e.at("hands");
        if (hands.size() != 4) return fail("a deal without four hands");
        for (std::size_t s = 0; s < 4; ++s) mHands[s] = hands[s].get<std::vector<std::string>>();
        mTrick.clear();
        mNextSeat = 0;
        mInDeal = true;
    }

    void play(const nlohmann::json& e) {
        ++mResult.plays;
        if (!mInDeal) return fail("a play before any deal");
        const int seat = e.at("seat").get<int>();
        const std::string card = e.at("card").get<std::string>();
        if (seat < 0 || seat > 3) return fail("a play by seat " + std::to_string(seat));
        if (seat != mNextSeat)
            return fail("seat " + std::to_string(seat) + " played out of turn (seat " +
                        std::to_string(mNextSeat) + " was to play)");
        auto& hand = mHands[static_cast<std::size_t>(seat)];
        // The iterator stays good until the erase below, because the suit checks in between only
        // read the hand.
        const auto held = std::find(hand.begin(), hand.end(), card);
        if (held == hand.end())
            return fail("seat " + std::to_string(seat) + " played " + card + ", not in its hand");
        if (!mTrick.empty()) {
            const char led = suitOf(mTrick.front());
            const auto holds = [&](char suit) {
                return std::any_of(hand.begin(), hand.end(),
                                   [&](const std::string& c) { return suitOf(c) == suit; });
            };
            const char played = suitOf(card);
            if (played != led && holds(led))
                return fail("seat " + std::to_string(seat) + " played " + card +
                            " while holding the led suit");
            // With hearts led, a hand of S4 and D9 must give S4, so D9 fails here; with C2 and D9
            // both cards pass.
            if (played != led && played != 'S' && holds('S'))
                return fail("seat " + std::to_string(seat) + " played " + card +
                            " while out of the led suit but holding a spade");
        }
        hand.erase(held);
        mTrick.push_back(card);
        // Adding 3 modulo 4 steps one seat down: 0, 3, 2, 1, then 0 again. After the fourth card
        // the trick event's winner replaces the value.
        mNextSeat = (seat + 3) % 4;
    }

    void trick(const nlohmann::json& e) {
        if (mTrick.size() != 4) return fail("a trick of " + std::to_string(mTrick.size()) + " cards");
        mTrick.clear();
        mNextSeat = e.at("winner").get<int>();
    }

    void fail(const std::string& why) {
        if (mResult.failure.empty()) mResult.failure = "line " + std::to_string(mLine) + ": " + why;
    }
    void setLine(long line) { mLine = line; }
    TraceCheck result() const { return mResult; }

private:
    std::array<std::vector<std::string>, 4> mHands;
    std::vector<std::string> mTrick;
    int mNextSeat = 0;
    bool mInDeal = false;
    long mLine = 0;
    TraceCheck mResult;
};

}  // namespace

TraceCheck checkTrace(std::istream& trace) {
    Checker checker;
    long line = 0;
    for (std::string text; std::getline(trace, text);) {
        // Blank lines count too, so that the number in a failure matches the file.
        checker.setLine(++line);
        if (text.empty()) continue;
        // With exceptions off, bad JSON comes back as a discarded value, which the next test turns
        // into a failure.
        const nlohmann::json e = nlohmann::json::parse(text, nullptr, false);
        if (e.is_discarded() || !e.is_object() || !e.contains("ev")) {
            checker.fail("not an event line");
        } else {
            // A missing key or a value of the wrong type makes at() or get() throw; caught below,
            // it becomes a failure of this line.
            try {
                const std::string ev = e.at("ev").get<std::string>();
                if (ev == "deal")
                    checker.deal(e);
                else if (ev == "play")
                    checker.play(e);
                else if (ev == "trick")
                    checker.trick(e);
            } catch (const nlohmann::json::exception& ex) {
                checker.fail(std::string("a malformed event: ") + ex.what());
            }
        }
        if (!checker.result().ok()) break;
    }
    return checker.result();
}

}  // namespace sim
