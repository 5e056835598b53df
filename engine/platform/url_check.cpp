/*
 * Decides by plain text checks whether an address is an http or https one with a host, and renders
 * addresses for log lines. acceptUrlForOpening joins the two, testing first and logging the
 * printable form on refusal. urlOrigin does its own looser parse, since it must also name
 * addresses with other schemes, and passes its result through the same printable form.
 */
#include "engine/platform/url_check.h"

#include "engine/log/log.h"

#include <array>
#include <cstdio>

namespace engine {
namespace {

constexpr std::size_t LOGGED_URL_LIMIT = 200;

// Only text is lowered, so prefix must be given in lower case.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool isVisibleAscii(char c) {
    // Where char is signed, bytes from 0x80 up would compare as negative numbers without this
    // cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7f;
}

}  // namespace

bool isOpenableUrl(std::string_view url) {
    for (char c : url) {
        if (!isVisibleAscii(c)) return false;
    }
    std::string_view rest;
    if (startsWithIgnoringCase(url, "https://")) {
        rest = url.substr(8);
    } else if (startsWithIgnoringCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    // The authority runs to the first '/', '?' or '#'; after dropping "user@" and ":port" a host must remain.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // The last '@' is taken, so "a@b@host" leaves "host".
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    const std::size_t colon = authority.rfind(':');
    // A colon inside brackets belongs to an IPv6 address. "[::1]" has a ']' after its last colon
    // and stays whole; "[::1]:80" has none and is cut to "[::1]".
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        authority = authority.substr(0, colon);
    }
    return !authority.empty();
}

std::string printableUrl(std::string_view url) {
    std::string out = "\"";
    for (std::size_t i = 0; i < url.size() && i < LOGGED_URL_LIMIT; ++i) {
        const char c = url[i];
        if (isVisibleAscii(c) && c != '"' && c != '\\') {
            out += c;
        } else if (c == ' ') {
            out += ' ';
        } else {
            // Room for the backslash, 'x', two digits and the terminator: a newline becomes \x0A.
            std::array<char, 5> hex{};
            std::snprintf(hex.data(), hex.size(), "\\x%02X", static_cast<unsigned char>(c));
            out += hex.data();
        }
    }
    // The limit counts input bytes, so escapes can make the output longer than 200 characters.
    if (url.size() > LOGGED_URL_LIMIT) out += "...";
    return out + "\"";
}

}  // namespace engine

namespace engine {

bool acceptUrlForOpening(std::string_view url) {
    if (isOpenableUrl(url)) return true;
    logWarn("Refused to open address " + printableUrl(url) + ": only http and https addresses are opened");
    return false;
}

}  // namespace engine

namespace engine {

std::string urlOrigin(std::string_view url) {
    const std::size_t mark = url.find("://");
    std::string_view scheme = mark == std::string_view::npos ? std::string_view() : url.substr(0, mark);
    const bool schemeOk =
        !scheme.empty() && scheme.size() <= 16 &&
        scheme.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+.-") ==
            std::string_view::npos;
    // A fixed text is returned because the unparsed input could itself hold something private.
    if (!schemeOk) return "(an address without a scheme)";
    std::string_view authority = url.substr(mark + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string origin;
    for (char c : scheme) origin += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    origin += "://";
    origin += authority.substr(0, 255);
    return printableUrl(origin);
}

}  // namespace engine
