/*
 * Reads the preference file once, at construction, and writes the whole value map back on each
 * save. Loading yields an empty map unless the file decodes completely, so values are taken over
 * all together or not at all. A file that exists but can't be used is renamed where possible, so
 * that the next save doesn't replace its contents.
 */
#include "engine/prefs/file_prefs.h"

#include "engine/log/log.h"
#include "engine/prefs/prefs_json.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {
namespace {

std::string quote(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

// The first "<path>.damaged-<n>" that does not exist yet, so earlier damaged copies are kept.
std::filesystem::path asideName(const std::filesystem::path& path) {
    for (int n = 1;; ++n) {
        std::filesystem::path candidate = path;
        candidate += ".damaged-" + std::to_string(n);
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link that already has the candidate
        // name counts as taken.
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) return candidate;
    }
}

void setAside(const std::filesystem::path& path, const std::string& reason) {
    const std::filesystem::path aside = asideName(path);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        logError("Preferences file " + quote(path) + " is damaged (" + reason +
                 ") and could not be moved to " + quote(aside) + " (" + ec.message() + "); using defaults");
        return;
    }
    logWarn("Preferences file " + quote(path) + " is damaged (" + reason + "); moved it to " + quote(aside) +
            " and using defaults");
}

PrefsValues load(const std::filesystem::path& path) {
    if (const std::size_t left = removeLeftoverTemporaries(path))
        logInfo("Removed " + std::to_string(left) + " unfinished preference write(s) beside " + quote(path));
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // A missing file may set ec as well, so this test must come before the ec check; otherwise a
    // first start would be handled as damage.
    if (status.type() == std::filesystem::file_type::not_found) return {};
    if (ec) {
        setAside(path, "cannot inspect it: " + ec.message());
        return {};
    }
    if (!std::filesystem::is_regular_file(status)) {
        setAside(path, "not a regular file");
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
    if (!in.is_open() || in.bad()) {
        setAside(path, "cannot read it");
        return {};
    }
    std::string error;
    std::optional<PrefsValues> decoded = decodePrefs(text, &error);
    if (!decoded) {
        setAside(path, error);
        return {};
    }
    return std::move(*decoded);
}

}  // namespace

// The base is initialised before the members, so load still sees the whole path before mPath takes
// it over.
FilePrefs::FilePrefs(std::filesystem::path path, AtomicWriteHooks hooks)
    : PrefsStore(load(path)), mPath(std::move(path)), mHooks(std::move(hooks)) {}

bool FilePrefs::save() {
    std::string error;
    if (!writeFileAtomically(mPath, encodePrefs(values()), &error, mHooks)) {
        logError("Saving preferences to " + quote(mPath) + " failed: " + error);
        return false;
    }
    // A successful write can still leave a message, which is logged as a warning without turning
    // the result into a failure.
    if (!error.empty()) logWarn("Saved preferences to " + quote(mPath) + ", but " + error);
    return true;
}

}  // namespace engine
