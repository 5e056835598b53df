/*
 * Judges a received call in stages: known method, argument types, sender, then the content check
 * held by the method's signature. The first stage that fails gives the reason returned, so later
 * stages can rely on the earlier ones.
 */
#include "game/online/call_check.h"

#include <array>

#include "game/online/online_calls.h"

namespace game {

namespace net = trickfour::net;
using net::ValueType;

bool isCardPermutation(const std::vector<std::int32_t>& cards) {
    if (cards.size() != 52) return false;
    std::array<bool, 52> seen{};
    for (std::int32_t c : cards) {
        // The range test comes first because c then indexes seen. With exactly 52 values, none out
        // of range or repeated, every number is present.
        if (c < 0 || c > 51 || seen[static_cast<std::size_t>(c)]) return false;
        seen[static_cast<std::size_t>(c)] = true;
    }
    return true;
}

namespace {

std::string typesText(const std::vector<ValueType>& types) {
    std::string s = "(";
    for (std::size_t i = 0; i < types.size(); ++i)
        s += (i ? ", " : "") + std::string(net::typeName(types[i]));
    return s + ")";
}

std::vector<ValueType> typesOf(const net::Args& args) {
    std::vector<ValueType> types;
    for (const net::Value& v : args) types.push_back(net::typeOf(v));
    return types;
}

}  // namespace

std::string checkReceivedCall(const net::event::CallReceived& call, const OnlineTableView& table) {
    const CallSignature* signature = findCallSignature(call.method);
    if (!signature) return "an unknown method name";
    std::vector<ValueType> types = typesOf(call.args);
    // Vector comparison covers count, order and type together, so signature->check only runs on
    // arguments of the listed shape.
    if (types != signature->args)
        return "arguments " + typesText(types) + " where " + typesText(signature->args) + " are expected";
    if (signature->sender == CallSender::Owner && call.sender != table.roomOwner())
        return "an owner's call from member " + std::to_string(call.sender) + ", who is not the room owner";
    return signature->check(call, table);
}

}  // namespace game
