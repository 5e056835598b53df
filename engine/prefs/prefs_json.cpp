#include "engine/prefs/prefs_json.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace engine {
namespace {

using nlohmann::json;

constexpr int FORMAT_VERSION = 1;
constexpr const char* INTS = "ints";
constexpr const char* STRINGS = "strings";

// Nothing, with the reason in `error` when the caller asked for it.
std::optional<PrefsValues> damaged(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

// The section's object, or null when absent; error set when it has the wrong type.
const json* section(const json& root, const char* name, std::string& error) {
    const auto it = root.find(name);
    if (it == root.end()) return nullptr;
    if (!it->is_object()) error = std::string("\"") + name + "\" is not an object";
    return it->is_object() ? &*it : nullptr;
}

// A key from the file as a JSON string literal, so control characters cannot forge log lines.
std::string quoted(const std::string& key) {
    return json(key).dump(-1, ' ', false, json::error_handler_t::replace);
}

bool fitsInt32(const json& value) {
    if (value.is_number_unsigned()) return value.get<uint64_t>() <= std::numeric_limits<int32_t>::max();
    if (!value.is_number_integer()) return false;
    const auto n = value.get<int64_t>();
    return n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max();
}

}  // namespace

std::string encodePrefs(const PrefsValues& values) {
    json ints = json::object();
    json strings = json::object();
    for (const auto& [key, value] : values) {
        if (const auto* number = std::get_if<int32_t>(&value)) {
            ints[key] = *number;
        } else {
            strings[key] = std::get<std::string>(value);
        }
    }
    const json root = {{"version", FORMAT_VERSION}, {INTS, std::move(ints)}, {STRINGS, std::move(strings)}};
    return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::optional<PrefsValues> decodePrefs(std::string_view text, std::string* error) {
    const json root = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return damaged(error, "not valid JSON");
    if (!root.is_object()) return damaged(error, "the top level is not an object");

    // A file written by another version of the format could mean other things by the same keys;
    // read as this one and saved back it would be rewritten without a trace.
    if (const auto version = root.find("version");
        version != root.end() && !(version->is_number_integer() && *version == FORMAT_VERSION))
        return damaged(error,
                       "its format version " + version->dump() + " is not " + std::to_string(FORMAT_VERSION));

    std::string wrongSection;
    const json* ints = section(root, INTS, wrongSection);
    const json* strings = section(root, STRINGS, wrongSection);
    if (!wrongSection.empty()) return damaged(error, wrongSection);

    PrefsValues values;
    if (ints) {
        for (const auto& [key, value] : ints->items()) {
            if (!fitsInt32(value))
                return damaged(error, quoted(key) + " in \"ints\" is not a 32-bit integer");
            values.emplace(key, PrefValue(value.get<int32_t>()));
        }
    }
    if (strings) {
        for (const auto& [key, value] : strings->items()) {
            if (!value.is_string()) return damaged(error, quoted(key) + " in \"strings\" is not a text");
            if (values.count(key)) return damaged(error, quoted(key) + " is both an integer and a text");
            values.emplace(key, PrefValue(value.get<std::string>()));
        }
    }
    return values;
}

}  // namespace engine
