/*
 * Sorts a socket address into the local kinds, or prints it as text. IPv4 addresses, plain or
 * mapped into IPv6, are judged by their leading bits in host order, other IPv6 addresses by their
 * bytes.
 */
#include "backends/download/address_check.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <cstring>

namespace backends::download {

namespace {

std::string ipv4Kind(std::uint32_t a) {  // host order
    if (a >> 24 == 127) return "loopback";
    if (a == 0 || a >> 24 == 0) return "unspecified";  // 0.0.0.0/8: "this network"
    if (a >> 24 == 10 || (a >> 20) == ((172u << 4) | 1u) || (a >> 16) == ((192u << 8) | 168u))
        return "private";
    if ((a >> 16) == ((169u << 8) | 254u)) return "link-local";
    return {};
}

}  // namespace

std::string localAddressKind(const sockaddr* address) {
    if (!address) return "unspecified";
    if (address->sa_family == AF_INET) {
        sockaddr_in in{};
        // Copying instead of casting avoids alignment and aliasing problems; the caller's storage
        // must hold a whole sockaddr_in.
        std::memcpy(&in, address, sizeof in);
        return ipv4Kind(ntohl(in.sin_addr.s_addr));
    }
    if (address->sa_family != AF_INET6) return {};
    sockaddr_in6 in6{};
    std::memcpy(&in6, address, sizeof in6);
    const unsigned char* b = in6.sin6_addr.s6_addr;
    static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::memcmp(b, mapped, sizeof mapped) == 0)
        return ipv4Kind(static_cast<std::uint32_t>(b[12]) << 24 | static_cast<std::uint32_t>(b[13]) << 16 |
                        static_cast<std::uint32_t>(b[14]) << 8 | b[15]);
    bool zeroToFifteen = true;
    // ::1 and :: differ only in the last byte, so the first fifteen are tested together.
    for (int i = 0; i < 15; ++i) zeroToFifteen = zeroToFifteen && b[i] == 0;
    if (zeroToFifteen && b[15] == 1) return "loopback";
    if (zeroToFifteen && b[15] == 0) return "unspecified";
    if ((b[0] & 0xfe) == 0xfc) return "private";                     // fc00::/7, unique local
    if (b[0] == 0xfe && (b[1] & 0xc0) == 0x80) return "link-local";  // fe80::/10
    return {};
}

std::string addressText(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address && address->sa_family == AF_INET) {
        sockaddr_in in{};
        std::memcpy(&in, address, sizeof in);
        inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
    } else if (address && address->sa_family == AF_INET6) {
        sockaddr_in6 in6{};
        std::memcpy(&in6, address, sizeof in6);
        inet_ntop(AF_INET6, &in6.sin6_addr, text, sizeof text);
    }
    // Still empty for a null address or another family.
    return text;
}

}  // namespace backends::download
