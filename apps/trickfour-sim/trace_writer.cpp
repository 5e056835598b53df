/*
 * Turns the callbacks of a match into JSON text, put together by hand and sent straight to the
 * stream the caller owns. Lines come out in the order of the calls, and that order matters: only
 * the deal line carries the number from setGame(), so the bids, plays and tricks after it belong
 * to that deal. Scores and totals pass through oneDecimal().
 */
#include "apps/trickfour-sim/trace_writer.h"

#include <cmath>
#include <cstdio>

#include "game/cards/card_list_text.h"

namespace sim {

std::string TraceWriter::oneDecimal(float value) {
    char buf[32];
    // Rounds halves away from zero before printing: 0.25 becomes 2.5, then 3, then 0.3. A value
    // such as -0.04 rounds to negative zero, which equals 0 and so loses its sign in the next
    // step.
    double v = std::round(static_cast<double>(value) * 10.0) / 10.0;
    if (v == 0) v = 0;  // never "-0.0"
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

void TraceWriter::onDealt(int deal, const std::array<game::CardList, 4>& hands) {
    mOut << R"({"ev":"deal","game":)" << mGame << R"(,"deal":)" << deal << R"(,"hands":[)";
    for (std::size_t s = 0; s < hands.size(); ++s) {
        mOut << (s ? ",[" : "[");
        for (std::size_t i = 0; i < hands[s].size(); ++i)
            mOut << (i ? "," : "") << '"' << game::cardToken(hands[s][i]) << '"';
        mOut << ']';
    }
    mOut << "]}\n";
}

void TraceWriter::onBid(int seat, std::int32_t bid) {
    mOut << R"({"ev":"bid","seat":)" << seat << R"(,"bid":)" << bid << "}\n";
}

void TraceWriter::onPlay(int seat, const game::Card& card) {
    mOut << R"({"ev":"play","seat":)" << seat << R"(,"card":")" << game::cardToken(&card) << "\"}\n";
}

void TraceWriter::onAd(std::string_view kind, std::string_view provider, std::string_view outcome) {
    mOut << R"({"ev":"ad","kind":")" << kind << R"(","provider":")" << provider << R"(","outcome":")"
         << outcome << "\"}\n";
}

void TraceWriter::onTrick(int winner) {
    mOut << R"({"ev":"trick","winner":)" << winner << "}\n";
}

void TraceWriter::onScore(int seat, std::int32_t bid, std::int32_t tricks, float score) {
    mOut << R"({"ev":"score","seat":)" << seat << R"(,"bid":)" << bid << R"(,"tricks":)" << tricks
         << R"(,"score":)" << oneDecimal(score) << "}\n";
}

void TraceWriter::onGameOver(const std::array<float, 4>& totals, int winner) {
    mOut << R"({"ev":"game","totals":[)";
    for (std::size_t s = 0; s < totals.size(); ++s) mOut << (s ? "," : "") << oneDecimal(totals[s]);
    mOut << R"(],"winner":)" << winner << "}\n";
}

}  // namespace sim
