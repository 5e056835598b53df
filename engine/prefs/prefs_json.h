#pragma once

// The text form of the preference file:
//   {"version": 1, "ints": {"isSoundEnabled": 1}, "strings": {"cardBg": "back1"}}
// Integers are 32-bit. Texts are written as UTF-8; bytes that are not valid UTF-8 become U+FFFD.

#include "engine/prefs/prefs_store.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string encodePrefs(const PrefsValues& values);

struct DecodedPrefs {
    std::optional<PrefsValues> values;  // empty when the text is damaged
    std::string error;                  // why it is damaged
};

// Accepts exactly the shape encodePrefs writes (a missing section counts as empty, unknown top-level
// fields are ignored); anything else (bad JSON, wrong types, a number outside 32 bits, a key in both
// sections) is reported as damaged.
DecodedPrefs decodePrefs(std::string_view text);

}  // namespace engine
