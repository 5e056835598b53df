/*
 * Works out where the preference file belongs without creating anything. defaultPrefsPath gathers
 * the settings from the environment and the password database; resolvePrefsPath decides from its
 * arguments alone.
 */
#include "engine/prefs/prefs_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace engine {
namespace {

bool isSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

std::string homeFromPasswordDatabase() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no size to suggest; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // An unknown user is reported as success with a null result, so both are tested.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};
    // pw_dir points into buffer, so the text is copied before buffer goes away.
    return found->pw_dir ? std::string(found->pw_dir) : std::string();
}

}  // namespace

std::filesystem::path resolvePrefsPath(const char* overridePath, const char* xdgConfigHome,
                                       const char* home) {
    if (isSet(overridePath)) return std::filesystem::path(overridePath);
    if (isSet(xdgConfigHome) && std::filesystem::path(xdgConfigHome).is_absolute()) {
        return std::filesystem::path(xdgConfigHome) / "trickfour" / "prefs.json";
    }
    if (isSet(home)) return std::filesystem::path(home) / ".config" / "trickfour" / "prefs.json";
    return std::filesystem::path("trickfour-prefs.json");
}

std::filesystem::path defaultPrefsPath() {
    const char* home = std::getenv("HOME");
    const std::string fallbackHome = isSet(home) ? std::string() : homeFromPasswordDatabase();
    return resolvePrefsPath(std::getenv("TRICKFOUR_PREFS"), std::getenv("XDG_CONFIG_HOME"),
                            isSet(home) ? home : fallbackHome.c_str());
}

}  // namespace engine
