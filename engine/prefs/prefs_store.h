#pragma once

// The preference store: integers and texts by key, read with a default. Every write is followed at
// once by a save, so a value that was set survives a crash right after it.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// A key holds one value: an integer or a text. Writing the other kind replaces it.
using PrefValue = std::variant<int32_t, std::string>;
using PrefsValues = std::map<std::string, PrefValue, std::less<>>;

class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    // The stored integer, or defaultValue when the key is missing or holds a text.
    int32_t getInt(std::string_view key, int32_t defaultValue = 0) const;
    // The stored text, or defaultValue when the key is missing or holds an integer.
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    bool hasKey(std::string_view key) const;

    // Each of these changes the values in memory, then saves. A failed save is logged by the backend;
    // the value stays set in memory either way.
    void setInt(std::string_view key, int32_t value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes the current values to the backend's storage; false (and a log line) when that failed.
    virtual bool save() = 0;

    const PrefsValues& values() const { return mValues; }

protected:
    PrefsStore() = default;
    explicit PrefsStore(PrefsValues values) : mValues(std::move(values)) {}
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

private:
    PrefsValues mValues;
};

}  // namespace engine
