#pragma once
// Checks a game trace (the JSON lines TraceWriter writes) against the rules of play: every card played
// comes from the hand its seat was dealt and not played before, seats play in turn (the first trick
// of a deal led by seat 0, each later one by the last trick's winner, then descending seats), and a
// follower follows the led suit, else plays a spade, else anything.

#include <istream>
#include <string>

namespace sim {

struct TraceCheck {
    long plays = 0;
    long deals = 0;
    std::string failure;  // the first broken rule, with its line number; empty when none
    bool ok() const { return failure.empty(); }
};

TraceCheck checkTrace(std::istream& trace);

}  // namespace sim
