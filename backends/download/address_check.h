#pragma once
// Which network addresses a picture from another player may not be fetched from: this machine's own
// (loopback), its networks' (private, link-local) and none at all (unspecified). An address of
// another player's must not make this device reach services that only trust the machine or its
// network. IPv4 addresses mapped into IPv6 are judged as the IPv4 address they carry.

#include <string>

struct sockaddr;

namespace backends::download {

// "loopback", "private", "link-local" or "unspecified" for such an address; empty for any other
// (and for an address family other than IPv4 and IPv6, which the downloader does not connect to).
std::string localAddressKind(const sockaddr* address);

// The address as text ("127.0.0.1", "::1"), for failure messages.
std::string addressText(const sockaddr* address);

}  // namespace backends::download
