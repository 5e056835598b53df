/*
 * Supplies the front end's addresses from a settings file, falling back value by value to the
 * built-in ones. The first call of frontEndSettings finds the path, then loads and parses the file
 * into gSettings; later calls return that same object, and setFrontEndSettings replaces its
 * contents.
 */
#include "game/frontend/settings.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/log/log.h"
#include "engine/platform/url_check.h"
#include "engine/prefs/file_prefs.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_path.h"

namespace game {

namespace {

constexpr const char* SETTINGS_FILE = "settings.json";

// One address of the file: kept when it is an http or https address, else the default stays.
void readAddress(const nlohmann::json& doc, const char* key, std::string& value, const std::string& source) {
    auto it = doc.find(key);
    if (it == doc.end()) {
        engine::logInfo(source + ": no \"" + key + "\"; using " + value);
        return;
    }
    if (!it->is_string()) {
        engine::logWarn(source + ": \"" + key + "\" is not a text; using " + value);
        return;
    }
    const std::string& text = it->get_ref<const std::string&>();
    if (!engine::isOpenableUrl(text)) {
        engine::logWarn(source + ": \"" + key + "\" value " + engine::printableUrl(text) +
                        " is not an http or https address; using " + value);
        return;
    }
    value = text;
}

std::optional<FrontEndSettings> gSettings;

}  // namespace

FrontEndSettings parseFrontEndSettings(std::string_view json, const std::string& source) {
    FrontEndSettings s;
    // Text that is not JSON gives a discarded value here instead of an exception; valid JSON such
    // as [1] fails the object test below.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::logWarn(source + " is not a JSON object; using the built-in settings");
        return s;
    }
    readAddress(doc, "RATE_US_URL", s.RATE_US_URL, source);
    readAddress(doc, "PEMBERFOLD_URL", s.PEMBERFOLD_URL, source);
    readAddress(doc, "TARNWICK_URL", s.TARNWICK_URL, source);
    return s;
}

FrontEndSettings loadFrontEndSettings(const std::filesystem::path& path) {
    // With the error code, exists does not throw: a path that cannot be queried counts as missing.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        engine::logInfo("No settings file " + path.string() + "; using the built-in settings");
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in.is_open()) text << in.rdbuf();
    // An empty file passes this test and is turned down by the parser.
    if (!in.is_open() || in.bad()) {
        engine::logWarn("Settings file " + path.string() + " cannot be read; using the built-in settings");
        return {};
    }
    return parseFrontEndSettings(text.str(), "Settings file " + path.string());
}

std::filesystem::path frontEndSettingsPath() {
    // A variable set to an empty text counts as not set.
    if (const char* env = std::getenv("TRICKFOUR_SETTINGS"); env && *env) return env;
    // A file-backed store tells where it lies; with another kind, the default preference path
    // names the folder.
    if (auto* file = dynamic_cast<engine::FilePrefs*>(&engine::prefs()))
        return file->path().parent_path() / SETTINGS_FILE;
    return engine::defaultPrefsPath().parent_path() / SETTINGS_FILE;
}

const FrontEndSettings& frontEndSettings() {
    if (!gSettings) gSettings = loadFrontEndSettings(frontEndSettingsPath());
    return *gSettings;
}

// Called before the first frontEndSettings, this keeps the file from being read; called later, it
// assigns in place, so references handed out earlier show the new values.
void setFrontEndSettings(FrontEndSettings settings) {
    gSettings = std::move(settings);
}

}  // namespace game
