#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace trickfour::net {

// A private table's code: the name of its room, read aloud and typed by people. Six symbols of
// an alphabet without look-alikes (no 0/O, no 1/I/L): 31^6, about 887 million codes.
inline constexpr std::string_view TABLE_CODE_ALPHABET = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
inline constexpr std::size_t TABLE_CODE_LENGTH = 6;
inline constexpr std::uint64_t TABLE_CODE_SPACE = 887503681;  // 31^6

// The code numbered `n` (taken modulo the space): how a random number becomes a code.
std::string tableCodeFrom(std::uint64_t n);
// Whether `text` is a code as the server names rooms: six symbols of the alphabet, no dash.
bool isTableCode(std::string_view text);
// What a person typed or pasted, as a code: case, spaces and dashes do not matter. Nothing when
// it has the wrong length or a symbol outside the alphabet.
std::optional<std::string> normalizeTableCode(std::string_view typed);
// The code as shown: two groups of three, "K7M-2QX".
std::string groupedTableCode(std::string_view code);

}  // namespace trickfour::net
