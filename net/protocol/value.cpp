/*
 * Names the type held in a Value and compares property sets, relying on Value's alternatives and
 * ValueType having the same order.
 */
#include "net/protocol/value.h"

namespace trickfour::net {

ValueType typeOf(const Value& value) {
    // The index counts from 0 and the tags from 1: a std::string has index 2 and gives Text = 3.
    return static_cast<ValueType>(value.index() + 1);
}

const char* typeName(ValueType type) {
    switch (type) {
        case ValueType::Int32:
            return "int32";
        case ValueType::Bool:
            return "bool";
        case ValueType::Text:
            return "text";
        case ValueType::Bytes:
            return "bytes";
        case ValueType::Int32Array:
            return "int32[]";
        case ValueType::MemberArray:
            return "member[]";
    }
    return "?";
}

bool propertiesMatch(const Properties& have, const Properties& wanted) {
    // Extra entries in `have` do not matter, and an empty `wanted` matches every set.
    for (const auto& [key, value] : wanted) {
        auto it = have.find(key);
        if (it == have.end() || !(it->second == value)) return false;
    }
    return true;
}

}  // namespace trickfour::net
