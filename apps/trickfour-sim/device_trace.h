#pragma once
// A device's trace of an online match: the match's events (TraceWriter's lines) with the room's
// own (joined, seated, left, owner changed, gone local, handed to bots), and the checks every
// device's match must pass (13 cards a seat, 52 different cards a deal, 13 tricks a deal). The
// simulator's devices and the browser page write the same lines, so their traces compare.

#include <cstdio>
#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "apps/trickfour-sim/trace_writer.h"
#include "engine/core/world.h"
#include "game/match/match_observer.h"
#include "game/online/online_match.h"

namespace sim {

namespace net = trickfour::net;

class DeviceTrace : public game::MatchObserver, public game::OnlineObserver {
public:
    explicit DeviceTrace(const engine::World& world) : mWorld(world) {}
    void setOut(std::ostream* out) {
        mOut = out;
        mWriter = out ? std::make_unique<TraceWriter>(*out) : nullptr;
    }
    void setGame(int game) {
        if (mWriter) mWriter->setGame(game);
        over = false;
    }
    void onDealt(int deal, const std::array<game::CardList, 4>& hands) override {
        ++deals;
        std::set<const game::Card*> seen;
        for (const auto& h : hands) {
            if (h.size() != 13) fail("a seat was dealt " + std::to_string(h.size()) + " cards");
            seen.insert(h.begin(), h.end());
        }
        if (seen.size() != 52) fail("a deal held " + std::to_string(seen.size()) + " different cards");
        if (mWriter) mWriter->onDealt(deal, hands);
    }
    void onBid(int seat, std::int32_t bid) override {
        if (mWriter) mWriter->onBid(seat, bid);
    }
    void onPlay(int seat, const game::Card& card) override {
        if (mWriter) mWriter->onPlay(seat, card);
    }
    void onTrick(int winner) override {
        if (mWriter) mWriter->onTrick(winner);
    }
    void onScore(int seat, std::int32_t bid, std::int32_t tricks, float score) override {
        if (seat == 0) trickSum = 0;
        trickSum += tricks;
        if (seat == 3 && trickSum != 13) fail("a deal's trick counts sum to " + std::to_string(trickSum));
        if (mWriter) mWriter->onScore(seat, bid, tricks, score);
    }
    void onGameOver(const std::array<float, 4>& totals, int winner) override {
        over = true;
        if (mWriter) mWriter->onGameOver(totals, winner);
    }
    void onHandedToBots() override { line(R"({"ev":"bots"})"); }
    void onJoinedRoom(net::MemberNumber self, net::MemberNumber owner) override {
        if (first == 0) first = self;
        line(R"({"ev":"room","t":)" + now() + R"(,"member":)" + std::to_string(self) + R"(,"owner":)" +
             std::to_string(owner) + "}");
    }
    void onLocalGame() override { line(R"({"ev":"local","t":)" + now() + "}"); }
    void onSeated(const std::array<net::MemberNumber, 4>& members, net::MemberNumber owner) override {
        if (first == 0) first = members[0];
        line(R"({"ev":"seats","members":[)" + std::to_string(members[0]) + "," + std::to_string(members[1]) +
             "," + std::to_string(members[2]) + "," + std::to_string(members[3]) + R"(],"owner":)" +
             std::to_string(owner) + "}");
    }
    void onMemberLeft(net::MemberNumber member) override {
        line(R"({"ev":"left","member":)" + std::to_string(member) + "}");
    }
    void onOwnerChanged(net::MemberNumber owner) override {
        line(R"({"ev":"owner","member":)" + std::to_string(owner) + "}");
    }
    void onTableCode(const std::string& code) override {
        tableCode = code;  // a code is six symbols of its alphabet: nothing to escape
        line(R"({"ev":"table","code":")" + code + R"("})");
    }
    void onBotSeat(net::MemberNumber member) override {
        line(R"({"ev":"botseat","member":)" + std::to_string(member) + "}");
    }
    void onMemberAway(net::MemberNumber member) override {
        line(R"({"ev":"away","member":)" + std::to_string(member) + "}");
    }
    void onMemberBack(net::MemberNumber member) override {
        line(R"({"ev":"back","member":)" + std::to_string(member) + "}");
    }
    void onTableFailed(const std::string& message) override { fail("the table: " + message); }
    void onRematch(net::MemberNumber member) override {
        line(R"({"ev":"rematch","member":)" + std::to_string(member) + "}");
    }
    void onRematchStart(const std::vector<net::MemberNumber>& members) override {
        std::string list;
        for (net::MemberNumber m : members) list += (list.empty() ? "" : ",") + std::to_string(m);
        line(R"({"ev":"again","members":[)" + list + "]}");
    }
    void fail(const std::string& why) {
        if (failure.empty()) failure = why;
    }

    bool over = false;
    int deals = 0, trickSum = 0;
    net::MemberNumber first = 0;
    std::string failure;
    std::string tableCode;  // the private table this device last reached

private:
    // The device's engine clock in seconds, to the millisecond (the group's clock: every device's
    // runs from the group's start).
    std::string now() const {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", mWorld.now());
        return text;
    }
    void line(const std::string& text) {
        if (mOut) *mOut << text << "\n";
    }
    const engine::World& mWorld;
    std::ostream* mOut = nullptr;
    std::unique_ptr<TraceWriter> mWriter;
};

}  // namespace sim
