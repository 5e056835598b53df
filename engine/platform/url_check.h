#pragma once

// Which addresses the application may hand to the system: web addresses only, so a value from a
// configuration or the network can never open a local file, run a script or reach another handler.

#include <string>
#include <string_view>

namespace engine {

// True for "http://host..." and "https://host..." (scheme in any letter case) with a non-empty host,
// and no spaces, control characters or bytes outside ASCII anywhere.
bool isOpenableUrl(std::string_view url);

// isOpenableUrl, and a warning in the log naming the address when it is refused.
bool acceptUrlForOpening(std::string_view url);

// The address for a log line: non-printable bytes shown as \xNN, cut after 200 characters, quoted.
std::string printableUrl(std::string_view url);

// Only the scheme and host of an address (and its port), as printableUrl shows them: what a log line
// may name of an address whose user part, path or query could carry a secret ("https://host:8443").
std::string urlOrigin(std::string_view url);

}  // namespace engine
