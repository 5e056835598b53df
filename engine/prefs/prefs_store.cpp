/*
 * Lookups go straight to the map, and every write changes the map before it calls the virtual
 * save(). That order matters because FilePrefs::save() encodes values() as they stand at that
 * moment.
 */
#include "engine/prefs/prefs_store.h"

namespace engine {

int32_t PrefsStore::getInt(std::string_view key, int32_t defaultValue) const {
    // The map's std::less<> compares the string_view directly, so a lookup builds no temporary
    // string.
    const auto it = mValues.find(key);
    if (it == mValues.end()) return defaultValue;
    const auto* value = std::get_if<int32_t>(&it->second);
    return value ? *value : defaultValue;
}

std::string PrefsStore::getString(std::string_view key, std::string_view defaultValue) const {
    const auto it = mValues.find(key);
    if (it == mValues.end()) return std::string(defaultValue);
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

bool PrefsStore::hasKey(std::string_view key) const {
    return mValues.find(key) != mValues.end();
}

void PrefsStore::setInt(std::string_view key, int32_t value) {
    // Replaces an existing value of either kind, where emplace would keep the old one.
    mValues.insert_or_assign(std::string(key), PrefValue(value));
    save();
}

void PrefsStore::setString(std::string_view key, std::string_view value) {
    mValues.insert_or_assign(std::string(key), PrefValue(std::string(value)));
    save();
}

void PrefsStore::deleteKey(std::string_view key) {
    const auto it = mValues.find(key);
    if (it != mValues.end()) mValues.erase(it);
    // Saves even when the key was absent.
    save();
}

void PrefsStore::deleteAll() {
    mValues.clear();
    save();
}

}  // namespace engine
