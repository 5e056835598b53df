#pragma once

// Where the desktop keeps the preference file.

#include <filesystem>

namespace engine {

// The path chosen from the three settings, in this order: an explicit override (TRICKFOUR_PREFS),
// then <XDG_CONFIG_HOME>/trickfour/prefs.json, then <home>/.config/trickfour/prefs.json. Empty or
// null settings are skipped, and so is a relative XDG_CONFIG_HOME (the XDG rule). With none of them,
// "trickfour-prefs.json" in the current folder.
std::filesystem::path resolvePrefsPath(const char* overridePath, const char* xdgConfigHome, const char* home);

// resolvePrefsPath with the environment's TRICKFOUR_PREFS, XDG_CONFIG_HOME and HOME (or, without HOME,
// the user's home folder from the password database). The folder is created by the first save.
std::filesystem::path defaultPrefsPath();

}  // namespace engine
