#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace trickfour::net {

// A member's number, unique within its room, counting from 1.
using MemberNumber = std::int32_t;

using ByteString = std::vector<std::uint8_t>;

// An array of room members, carried by their member numbers.
struct MemberNumbers {
    std::vector<MemberNumber> numbers;
    bool operator==(const MemberNumbers&) const = default;
    auto operator<=>(const MemberNumbers&) const = default;  // so values and property sets order
};

// The closed list of argument types; the wire tag of each is its index + 1.
enum class ValueType : std::uint8_t {
    Int32 = 1,
    Bool = 2,
    Text = 3,
    Bytes = 4,
    Int32Array = 5,
    MemberArray = 6,
};

// One argument of a remote call, or one room property value. The alternatives are in tag order.
using Value =
    std::variant<std::int32_t, bool, std::string, ByteString, std::vector<std::int32_t>, MemberNumbers>;

using Args = std::vector<Value>;

// Room properties by key; ordered so that their encoding is the same on every machine.
using Properties = std::map<std::string, Value>;

ValueType typeOf(const Value& value);
const char* typeName(ValueType type);

// True when every entry of `wanted` is present in `have` with an equal value (type and content).
bool propertiesMatch(const Properties& have, const Properties& wanted);

}  // namespace trickfour::net
