/*
 * Turns numbers into the six-symbol codes that name private tables, and checks, tidies up and
 * formats such codes. isTableCode is the strict test that normalizeTableCode ends with.
 */
#include "net/protocol/table_code.h"

namespace trickfour::net {

std::string tableCodeFrom(std::uint64_t n) {
    n %= TABLE_CODE_SPACE;
    std::string code(TABLE_CODE_LENGTH, ' ');
    // Base-31 digits, filled from the right, so small numbers keep leading '2's: 0 gives "222222"
    // and 31 gives "222232".
    for (auto it = code.rbegin(); it != code.rend(); ++it) {
        *it = TABLE_CODE_ALPHABET[n % TABLE_CODE_ALPHABET.size()];
        n /= TABLE_CODE_ALPHABET.size();
    }
    return code;
}

bool isTableCode(std::string_view text) {
    if (text.size() != TABLE_CODE_LENGTH) return false;
    for (char c : text)
        if (TABLE_CODE_ALPHABET.find(c) == std::string_view::npos) return false;
    return true;
}

std::optional<std::string> normalizeTableCode(std::string_view typed) {
    std::string code;
    for (char c : typed) {
        if (c == '-' || c == ' ') continue;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        code += c;
        // Stops at the seventh symbol, so a long paste is not copied whole.
        if (code.size() > TABLE_CODE_LENGTH) return std::nullopt;
    }
    if (!isTableCode(code)) return std::nullopt;
    return code;
}

std::string groupedTableCode(std::string_view code) {
    if (code.size() != TABLE_CODE_LENGTH) return std::string(code);
    return std::string(code.substr(0, 3)) + "-" + std::string(code.substr(3));
}

}  // namespace trickfour::net
