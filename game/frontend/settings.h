#pragma once
// The front end's configuration values: the store page behind Rate us and the two studio pages of the
// About screen. They come from a JSON settings file, e.g.
//
//     { "RATE_US_URL": "https://...", "PEMBERFOLD_URL": "https://...", "TARNWICK_URL": "https://..." }
//
// at $TRICKFOUR_SETTINGS, or else "settings.json" beside the preference file. Every value has a
// built-in default; a missing file, a damaged one, a missing key or a value that is not an http or
// https address is logged and the default is used in its place.

#include <filesystem>
#include <string>
#include <string_view>

namespace game {

struct FrontEndSettings {
    static constexpr const char* DEFAULT_RATE_US_URL = "https://www.example.com/trickfour/rate";
    static constexpr const char* DEFAULT_PEMBERFOLD_URL = "https://www.example.com/pemberfold";
    static constexpr const char* DEFAULT_TARNWICK_URL = "https://www.example.com/tarnwick";

    std::string RATE_US_URL = DEFAULT_RATE_US_URL;
    std::string PEMBERFOLD_URL = DEFAULT_PEMBERFOLD_URL;
    std::string TARNWICK_URL = DEFAULT_TARNWICK_URL;
};

// Reads the settings from JSON text; `source` names it in log lines.
FrontEndSettings parseFrontEndSettings(std::string_view json, const std::string& source);
// Reads the settings file at `path` (defaults when it does not exist).
FrontEndSettings loadFrontEndSettings(const std::filesystem::path& path);
// $TRICKFOUR_SETTINGS when set, else settings.json in the preference file's folder.
std::filesystem::path frontEndSettingsPath();

// The process-wide settings, read from frontEndSettingsPath() on first use.
const FrontEndSettings& frontEndSettings();
// Replaces them (tests, or a program that reads its settings elsewhere).
void setFrontEndSettings(FrontEndSettings settings);

}  // namespace game
