/*
 * Turns the "ads" object of a JSON settings file into an AdsSettings, and keeps the on/off switch
 * for ads in the stored preferences. Loading reads the file's text and hands it to the parser,
 * which starts from the built-in values and overwrites a field only when its key holds a usable
 * value. A Reader wraps one JSON object at a time, checks type, range or form, and remembers the
 * keys asked for, so its unknown-key report has to come after the last read. Bad input is logged
 * and never stops the load: the worst outcome is the built-in settings. The stored switch is
 * separate from the file and counts as on unless it holds exactly 0.
 */
#include "game/ads/ads_settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"

namespace game {

namespace {

using nlohmann::json;

// An empty text is not a number here. The plain range test keeps the result independent of the
// locale.
bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads the keys of one object into fields, logging what cannot be used.
class Reader {
public:
    Reader(const json& object, std::string where) : mObject(object), mWhere(std::move(where)) {}

    void flag(const char* key, bool& value) {
        if (const json* v = find(key)) {
            if (v->is_boolean())
                value = v->get<bool>();
            else
                bad(key, "is not true or false", value ? "true" : "false");
        }
    }
    // Both bounds are inclusive and must fit in 32 bits, since the accepted value is narrowed. A
    // number written as 2.0 is stored by the parser as floating point and refused.
    void integer(const char* key, std::int32_t& value, std::int64_t lo, std::int64_t hi) {
        if (const json* v = find(key)) {
            if (v->is_number_integer() && v->get<std::int64_t>() >= lo && v->get<std::int64_t>() <= hi)
                value = static_cast<std::int32_t>(v->get<std::int64_t>());
            else
                bad(key, "is not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi),
                    std::to_string(value));
        }
    }
    void number(const char* key, double& value, double lo, double hi) {
        if (const json* v = find(key)) {
            // Anything but a number becomes NaN, so the one test below refuses wrong types and
            // out-of-range values with the same message.
            const double d = v->is_number() ? v->get<double>() : std::numeric_limits<double>::quiet_NaN();
            if (std::isfinite(d) && d >= lo && d <= hi)
                value = d;
            else
                bad(key, "is not a number from " + fmtNumber(lo) + " to " + fmtNumber(hi), fmtNumber(value));
        }
    }
    // An empty form function means that any text is accepted, and formName is then unused. On a
    // refusal the old value stays and is quoted in the warning.
    void text(const char* key, std::string& value, const std::function<bool(std::string_view)>& form,
              const char* formName) {
        if (const json* v = find(key)) {
            if (!v->is_string())
                bad(key, "is not a text", "\"" + value + "\"");
            else if (form && !form(v->get_ref<const std::string&>()))
                bad(key, "is not " + std::string(formName), "\"" + value + "\"");
            else
                value = v->get<std::string>();
        }
    }
    // Null and absence differ: null clears the value, while a missing key leaves it as it was.
    void optionalText(const char* key, std::optional<std::string>& value) {
        if (const json* v = find(key)) {
            if (v->is_null())
                value.reset();
            else if (v->is_string())
                value = v->get<std::string>();
            else
                bad(key, "is not a text or null", value ? "\"" + *value + "\"" : "null");
        }
    }
    // Returns null both for a missing key and for a wrong type, so a caller can skip the section
    // either way; only the wrong type is logged.
    const json* object(const char* key) {
        const json* v = find(key);
        if (v && !v->is_object()) {
            bad(key, "is not an object", "the built-in values");
            return nullptr;
        }
        return v;
    }
    // Logs every key of the object that no read asked for.
    void reportUnknown() const {
        for (auto it = mObject.begin(); it != mObject.end(); ++it)
            if (!mKnown.count(it.key()))
                engine::logWarn(mWhere + ": unknown key \"" + it.key() + "\" ignored");
    }

private:
    const json* find(const char* key) {
        // Recorded before the lookup, so a key whose value is refused gets its own warning and is
        // not reported as unknown as well.
        mKnown.insert(key);
        auto it = mObject.find(key);
        return it == mObject.end() ? nullptr : &*it;
    }
    void bad(const char* key, const std::string& why, const std::string& kept) {
        engine::logWarn(mWhere + ": \"" + key + "\" " + why + "; using " + kept);
    }
    // Stream formatting keeps the bounds short in a warning: 600 prints as "600", where
    // std::to_string would give "600.000000".
    static std::string fmtNumber(double d) {
        std::ostringstream s;
        s << d;
        return s.str();
    }
    // Held by reference, so the parsed document must outlive the Reader.
    const json& mObject;
    std::string mWhere;
    std::set<std::string> mKnown;
};

// Changes b in place, key by key, so a section may name just the values it wants to alter. The
// section's name is added to where, which lets a warning show the full path to the key.
void readBehaviour(Reader& parent, const char* key, adsdk::SimAdBehaviour& b, const std::string& where) {
    const json* o = parent.object(key);
    if (!o) return;
    Reader r(*o, where + " \"" + key + "\"");
    r.number("initDelay", b.initDelay, 0, 600);
    r.number("loadDelay", b.loadDelay, 0, 600);
    r.number("loadFailure", b.loadFailure, 0, 1);
    r.number("fill", b.fill, 0, 1);
    r.number("showSeconds", b.showSeconds, 0, 600);
    r.number("showFailure", b.showFailure, 0, 1);
    r.number("neverReportClose", b.neverReportClose, 0, 1);
    r.number("skip", b.skip, 0, 1);
    r.reportUnknown();
}

void readAds(const json& ads, AdsSettings& s, const std::string& where) {
    Reader r(ads, where);
    AdsConfig& c = s.config;
    AdIdentifiers& ids = s.ids;
    const auto unit = [](std::string_view v) { return isPrimaryUnitId(v); };
    const char* unitForm = "an ad-unit id (publisher prefix, 16 digits, \"/\", 10 digits)";
    r.flag("useAds", c.useAds);
    r.text("androidBannerID", c.androidBannerID, unit, unitForm);
    r.text("androidInterstitialID", c.androidInterstitialID, unit, unitForm);
    r.text("androidRewardID", c.androidRewardID, unit, unitForm);
    r.text("androidAppOpenAdID", c.androidAppOpenAdID, unit, unitForm);
    r.text("iosBannerID", c.iosBannerID, unit, unitForm);
    r.text("iosInterstitialID", c.iosInterstitialID, unit, unitForm);
    r.text("iosRewardID", c.iosRewardID, unit, unitForm);
    r.text("iosAppOpenAdID", c.iosAppOpenAdID, unit, unitForm);
    const auto game = [](std::string_view v) { return isSecondGameId(v); };
    r.text("secondProviderAppIDAndroid", c.secondProviderAppIDAndroid, game, "a game id (digits)");
    r.text("secondProviderAppIDiOS", c.secondProviderAppIDiOS, game, "a game id (digits)");
    r.flag("showInterstitialOnLaunch", c.showInterstitialOnLaunch);
    // 0 is accepted and turns the launch ad off, because the manager's launch rule needs a
    // positive frequency. With its launch count of 2, frequencies 1 and 2 pass, while 3 leaves a
    // remainder of 2 and does not.
    r.integer("interstitialLaunchFrequncy", c.interstitialLaunchFrequncy, 0,
              std::numeric_limits<std::int32_t>::max());
    r.flag("useTestAds", c.useTestAds);
    r.integer("rewardAdCoins", c.rewardAdCoins, 0, std::numeric_limits<std::int32_t>::max());
    r.flag("useFourthBanner", c.useFourthBanner);
    // These three take any text, even an empty one, as no form is given.
    r.text("fourthBannerSdkKey", c.fourthBannerSdkKey, nullptr, "");
    r.text("fourthBannerAndroidID", c.fourthBannerAndroidID, nullptr, "");
    r.text("fourthBannerIosID", c.fourthBannerIosID, nullptr, "");

    r.text("testBannerID", ids.testBannerID, unit, unitForm);
    r.text("testInterstitialID", ids.testInterstitialID, unit, unitForm);
    r.text("testRewardID", ids.testRewardID, unit, unitForm);
    r.text("testAppOpenID", ids.testAppOpenID, unit, unitForm);
    const auto app = [](std::string_view v) { return isThirdAppId(v); };
    r.text("thirdAndroidAppId", ids.thirdAndroidAppId, app, "24 lower-case hexadecimal digits");
    r.text("thirdIosAppId", ids.thirdIosAppId, app, "24 lower-case hexadecimal digits");
    const auto placement = [](std::string_view v) { return isThirdPlacementId(v); };
    const char* placementForm = "a placement id (upper-case tag, \"-\", 7 digits; 17 to 20 characters)";
    r.text("thirdBannerPlacement", ids.thirdBannerPlacement, placement, placementForm);
    r.text("thirdAppOpenPlacement", ids.thirdAppOpenPlacement, placement, placementForm);
    r.text("thirdInterstitialPlacement", ids.thirdInterstitialPlacement, placement, placementForm);
    r.text("thirdRewardPlacement", ids.thirdRewardPlacement, placement, placementForm);
    const auto name = [](std::string_view v) { return !v.empty() && v.size() <= 64; };
    r.text("secondBannerPlacement", ids.secondBannerPlacement, name, "a placement name");
    r.text("secondInterstitialPlacement", ids.secondInterstitialPlacement, name, "a placement name");
    r.text("secondRewardPlacement", ids.secondRewardPlacement, name, "a placement name");
    r.number("interstitialCloseTimeout", s.interstitialCloseTimeout, 1, 3600);
    r.flag("onlineDealInterstitial", s.onlineDealInterstitial);

    if (const json* simulated = r.object("simulated")) {
        const std::string simWhere = where + " \"simulated\"";
        Reader sr(*simulated, simWhere);
        sr.number("consentDelay", s.simulated.consentDelay, 0, 600);
        sr.flag("consentCanRequestAds", s.simulated.consentCanRequestAds);
        sr.optionalText("consentError", s.simulated.consentError);
        readBehaviour(sr, "primary", s.simulated.primary, simWhere);
        readBehaviour(sr, "second", s.simulated.second, simWhere);
        readBehaviour(sr, "third", s.simulated.third, simWhere);
        sr.reportUnknown();
    }
    // Comes after the "simulated" lookup too; otherwise that key would be reported as unknown.
    r.reportUnknown();
}

}  // namespace

// The length is tested first, which makes the fixed offsets below valid: 11 characters of prefix,
// 16 digits up to index 26, the slash at 27 and 10 digits from 28 make 38.
bool isPrimaryUnitId(std::string_view id) {
    constexpr std::string_view prefix = "ca-app-pub-";
    if (id.size() != 38 || id.substr(0, prefix.size()) != prefix) return false;
    return allDigits(id.substr(11, 16)) && id[27] == '/' && allDigits(id.substr(28, 10));
}

bool isThirdAppId(std::string_view id) {
    return id.size() == 24 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// With 7 digits and the dash taking 8 characters, the tag is 9 to 12 long. Splitting at the last
// dash means an earlier one falls into the tag, where the character test refuses it. The tag may
// contain digits as well as capitals.
bool isThirdPlacementId(std::string_view id) {
    if (id.size() < 17 || id.size() > 20) return false;
    const auto dash = id.rfind('-');
    if (dash == std::string_view::npos || dash == 0 || id.size() - dash - 1 != 7) return false;
    const std::string_view tag = id.substr(0, dash);
    return allDigits(id.substr(dash + 1)) && std::all_of(tag.begin(), tag.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

bool isSecondGameId(std::string_view id) {
    return allDigits(id) && id.size() <= 16;
}

// Source only names the origin in warnings. With exceptions off, malformed text yields a discarded
// value instead of a throw.
AdsSettings parseAdsSettings(std::string_view text, const std::string& source) {
    AdsSettings s;
    json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::logWarn(source + " is not a JSON object; using the built-in ad settings");
        return s;
    }
    auto it = doc.find("ads");
    // A document without "ads" is normal and gives the built-in settings without a warning.
    if (it == doc.end()) return s;
    if (!it->is_object()) {
        engine::logWarn(source + ": \"ads\" is not an object; using the built-in ad settings");
        return s;
    }
    readAds(*it, s, source + " \"ads\"");
    return s;
}

// A missing file is silent, an unreadable one is logged. The error-code form of exists does not
// throw for a failed lookup; it returns false, which counts as missing. An empty file reads as
// empty text, which the parser then reports as not being a JSON object.
AdsSettings loadAdsSettings(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in.is_open()) text << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        engine::logWarn("Settings file " + path.string() + " cannot be read; using the built-in ad settings");
        return {};
    }
    return parseAdsSettings(text.str(), "Settings file " + path.string());
}

// With nothing stored, the default of 1 leaves ads on.
bool storedUseAds() {
    const std::int32_t stored = engine::prefs().getInt(PREF_KEY_USE_ADS, 1);
    if (stored == 0 || stored == 1) return stored == 1;
    // Starts at 1 because a valid value never gets this far, so the first damaged one is sure to
    // be logged. Reading 7, 7, 9 logs twice; a return to 7 would log again, as only the latest
    // value is remembered.
    static std::int32_t warned = 1;  // one line per damaged value, not one per read
    if (warned != stored) {
        warned = stored;
        engine::logWarn("The stored \"" + std::string(PREF_KEY_USE_ADS) + "\" is " + std::to_string(stored) +
                        ", not 0 or 1; ads stay on");
    }
    return true;
}

// Writes only the two values that storedUseAds accepts.
void storeUseAds(bool on) {
    engine::prefs().setInt(PREF_KEY_USE_ADS, on ? 1 : 0);
}

}  // namespace game
