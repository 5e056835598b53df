#include "game/online/online_calls.h"

namespace game {

using trickfour::net::ValueType;

const std::vector<CallSignature>& callSignatures() {
    static const std::vector<CallSignature> table{
        {call::INIT_WAIT_TIMER, {ValueType::Int32}, CallSender::Owner},
        {call::CANCEL_WAIT_TIMER, {ValueType::Int32Array, ValueType::MemberArray}, CallSender::Owner},
        {call::ON_UPDATE_PLAYER_PROFILE,
         {ValueType::Bytes, ValueType::Int32, ValueType::Bool, ValueType::Text, ValueType::Text},
         CallSender::Seat},
        {call::DEAL, {ValueType::Bytes}, CallSender::Owner},
        {call::ON_PLAYER_BIDDING_COMPLETE, {ValueType::Bytes, ValueType::Int32}, CallSender::Seat},
        {call::SET_TURN, {ValueType::Bytes}, CallSender::Owner},
        {call::SET_SUIT, {ValueType::Int32}, CallSender::Seat},
        {call::ON_CARD_DROPPED, {ValueType::Bytes, ValueType::Int32, ValueType::Int32}, CallSender::Seat},
        {call::ON_TAKE_THE_TRICK, {ValueType::Bytes}, CallSender::Owner},
        {call::ON_NEW_TRICK, {ValueType::Bytes}, CallSender::Owner},
        {call::ON_NEW_ROUND, {ValueType::Int32Array}, CallSender::Owner},
        {call::ON_CONTINUE_WITH_BOTS, {}, CallSender::Owner},
        {call::ON_TABLE_MEMBER, {ValueType::Text, ValueType::Int32}, CallSender::Seat},
    };
    return table;
}

const CallSignature* findCallSignature(std::string_view method) {
    for (const CallSignature& s : callSignatures())
        if (s.method == method) return &s;
    return nullptr;
}

}  // namespace game
