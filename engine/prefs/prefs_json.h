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

// Accepts exactly the shape encodePrefs writes (a missing section or version counts as empty or 1,
// unknown top-level fields are ignored); anything else (bad JSON, wrong types, a number outside
// 32 bits, a key in both sections, a version other than 1) is damaged: nothing is returned, and
// `error` (when given) says why.
std::optional<PrefsValues> decodePrefs(std::string_view text, std::string* error = nullptr);

}  // namespace engine
