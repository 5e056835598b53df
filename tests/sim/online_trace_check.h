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

// What a run was meant to show, each empty when it did (otherwise what did not hold). The times are
// the "t" of the "room" and "local" lines: the device's engine clock, the same on every device of a run.

// Every device sat in a room in each of `games` games.
std::string checkSeatedEveryGame(const std::vector<std::string>& traces, int games);
// Every game was played whole in its room: five deals and the game's end on every device, nobody
// leaving, no owner change, no device going on alone.
std::string checkWholeGames(const std::vector<std::string>& traces);
// Every device seats itself at 0 and the others in the owner's member order after it: with the
// owner's list [A, B, C, D] (the joining order, the owner first), device C seats C, D, A, B.
std::string checkSeatingOrder(const std::vector<std::string>& traces);
// A private table played its next games in the same room: some device sat at more than one game, and
// each game after a device's first follows an "again" line naming it, with no new room between.
std::string checkNextGamesInTheSameRoom(const std::vector<std::string>& traces);
// The room never filled: nobody was seated; the owner went on alone `waitSeconds` after its room was
// made (to within a frame), every other device no sooner than a second before it and no later than
// `waitSeconds` after its own join; each local game starts at deal 1.
std::string checkFallBack(const std::vector<std::string>& traces, double waitSeconds);

}  // namespace sim_check
