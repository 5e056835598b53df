#pragma once
// A player's own name: chosen on this device (kept in the preferences), sent to the others in the
// profile call, and shown on the seat, the waiting panel and the result board. A name received from
// another device is outside input: one that is not a valid name shows as a guest name instead.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

inline constexpr std::size_t PLAYER_NAME_MAX_CHARACTERS = 16;
// Text key of the preference store; unset or empty means the guest name.
inline constexpr const char* PREF_KEY_PLAYER_NAME = "playerName";

// `text` as a name, spaces at either end dropped: 1 to 16 printable characters of valid UTF-8, none a
// control character (C0, C1), a bidirectional or zero-width formatting mark, or a line separator.
// Nothing when it is not a name.
std::optional<std::string> validPlayerName(std::string_view text);
// Why `text` is not a name, for the player who typed it ("" when it is one).
std::string playerNameProblem(std::string_view text);

// The guest name numbered `n` (0-99): "Guest_NN".
std::string guestName(int n);
// The guest name numbered `n` (0-99), or the first after it (99 goes on at 0) that none of `taken`
// has: the seats of one table never show the same guest name. No draw of its own, so a seed deals
// as before.
std::string distinctGuestName(int n, const std::vector<std::string>& taken);
// What a received name shows as: the name when valid, else `guest`.
std::string shownPlayerName(std::string_view received, const std::string& guest);

// The name stored in the preferences, or empty for the guest name. A stored text that is not a
// name is logged and read as none.
std::string storedPlayerName();
// Stores a valid name, or clears it when `text` is empty (or only spaces). Returns false, storing
// nothing, when `text` is neither.
bool storePlayerName(std::string_view text);

}  // namespace game
