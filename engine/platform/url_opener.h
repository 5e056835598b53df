#pragma once

// Opening a web address on a desktop: the opener program gets the address as its one argument,
// started directly (posix_spawnp), never through a shell, so nothing in the address is interpreted.

#include <functional>
#include <string>

namespace engine {

constexpr const char* DESKTOP_URL_OPENER = "xdg-open";

// Starts `program url` and returns at once; the child is waited for on a background thread, which
// then calls onExit (when given) with the exit status (-1 when it did not exit normally) and logs one
// warning line for a non-zero one. The program's own output is discarded. Returns false, with a log line,
// when the address is not openable (see isOpenableUrl) or the program cannot be started; onExit is not called
// then. program is looked up in PATH unless it contains a '/'.
bool spawnUrlOpener(const std::string& url, const std::string& program = DESKTOP_URL_OPENER,
                    std::function<void(int exitStatus)> onExit = {});

}  // namespace engine
