#include "game/rules/player_name.h"

#include <algorithm>
#include <cstdint>

#include "engine/log/log.h"
#include "engine/platform/url_check.h"
#include "engine/prefs/prefs.h"

namespace game {
namespace {

// The next code point of `text` from `at`, or nothing when the bytes there are not valid UTF-8
// (overlong forms and surrogates included).
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    if (length == 0 || at + length > text.size()) return std::nullopt;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    static constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < SMALLEST[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    at += length;
    return c;
}

// Characters a name may not hold: controls, and marks that change how the text around them is
// ordered or shown without being seen themselves.
bool printable(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;       // C0, DEL, C1
    if (c == 0x061C || c == 0x200E || c == 0x200F) return false;  // bidi marks
    if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
        return false;  // bidi embeddings, isolates
    if ((c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF) return false;  // zero-width
    if (c == 0x2028 || c == 0x2029 || c == 0xFFFC || c == 0xFFFD) return false;    // separators, replacements
    if (c >= 0xE000 && c <= 0xF8FF) return false;                                  // private use
    if ((c & 0xFFFE) == 0xFFFE || (c >= 0xFDD0 && c <= 0xFDEF)) return false;      // noncharacters
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

std::string playerNameProblem(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) return "A name needs at least one character";
    // More bytes than 16 characters can take: not read further (a 10,000-byte name costs nothing).
    if (text.size() > 4 * PLAYER_NAME_MAX_CHARACTERS) return "A name has at most 16 characters";
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters) {
        const std::optional<char32_t> c = nextCodePoint(text, at);
        if (!c) return "A name must be readable text";
        if (!printable(*c)) return "A name cannot hold control or formatting characters";
    }
    if (characters > PLAYER_NAME_MAX_CHARACTERS) return "A name has at most 16 characters";
    return "";
}

std::optional<std::string> validPlayerName(std::string_view text) {
    if (!playerNameProblem(text).empty()) return std::nullopt;
    return std::string(trimmed(text));
}

std::string guestName(int n) {
    return "Guest_" + std::to_string(n);
}

std::string distinctGuestName(int n, const std::vector<std::string>& taken) {
    constexpr int GUEST_NUMBERS = 100;
    for (int step = 0; step < GUEST_NUMBERS; ++step) {
        std::string name = guestName((n + step) % GUEST_NUMBERS);
        if (std::find(taken.begin(), taken.end(), name) == taken.end()) return name;
    }
    return guestName(n);  // a hundred names taken: no table has that many seats
}

std::string shownPlayerName(std::string_view received, const std::string& guest) {
    return validPlayerName(received).value_or(guest);
}

std::string storedPlayerName() {
    const std::string stored = engine::prefs().getString(PREF_KEY_PLAYER_NAME, "");
    if (stored.empty()) return "";
    if (std::optional<std::string> name = validPlayerName(stored)) return *name;
    engine::logWarn("The stored name " + engine::printableUrl(stored) +
                    " is not a name; the guest name is used");
    return "";
}

bool storePlayerName(std::string_view text) {
    if (trimmed(text).empty()) {
        engine::prefs().setString(PREF_KEY_PLAYER_NAME, "");
        return true;
    }
    std::optional<std::string> name = validPlayerName(text);
    if (!name) return false;
    engine::prefs().setString(PREF_KEY_PLAYER_NAME, *name);
    return true;
}

}  // namespace game
