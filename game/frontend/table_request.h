#pragma once
// How the next game scene meets other people: a random room (the default), a new private table, or
// the private table of a code. The title screen's "Play with friends" panel sets it; the game scene
// takes it when it starts, so a later game scene is a random one again unless asked anew.

#include <string>

namespace game {

enum class TableMode { Random, NewTable, JoinTable };

struct TableRequest {
    TableMode mode = TableMode::Random;
    std::string code;  // JoinTable: the code as normalizeTableCode gives it
    bool isPrivate() const { return mode != TableMode::Random; }
};

void requestTable(TableRequest request);
// The request for this scene, leaving Random for the next.
TableRequest takeTableRequest();

// What the last private table attempt ended with (a refused code, a server that did not answer),
// for the title screen's panel to say; empty when there is nothing to say. Taken once.
void setTableOutcome(std::string message);
inline constexpr const char* PLAY_AGAIN_AT_A_TABLE =
    "Play again: make a new table, or join your friends' by its code";
std::string takeTableOutcome();
bool hasTableOutcome();

}  // namespace game
