#pragma once
// Holds the traces of the devices of one room against each other: each device writes its events with
// its own seat numbers, and its "seats" line gives the member number at each of them. Translated to
// members, every device must have seen the same deals (the same hand for each member), the same bids,
// plays, trick winners and scores, in the same order, up to the point where it went on alone ("bots")
// or another device stopped seeing the room.

#include <string>
#include <vector>

namespace sim_check {

// Empty when the traces agree; otherwise the first disagreement. Each entry is one device's JSON lines.
std::string checkOnlineTraces(const std::vector<std::string>& traces);

}  // namespace sim_check
