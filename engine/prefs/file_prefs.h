#pragma once

// The preference store kept in one JSON file (format in prefs_json.h), rewritten atomically on every
// save. Opening never fails: a missing file is an empty store; a damaged or unreadable one, or one
// of a format version this game does not know, is moved aside to "<path>.damaged-<n>", the store
// starts empty and a warning names both files. Opening also removes the temporary files of saves
// that a killed process never finished.

#include "engine/prefs/atomic_file.h"
#include "engine/prefs/prefs_store.h"

#include <filesystem>

namespace engine {

class FilePrefs : public PrefsStore {
public:
    explicit FilePrefs(std::filesystem::path path, AtomicWriteHooks hooks = {});

    // Writes all values to the file (creating its folder when needed). A failure is logged as an
    // error and returns false; the values stay in memory and the next save tries again.
    bool save() override;

    const std::filesystem::path& path() const { return mPath; }

private:
    std::filesystem::path mPath;
    AtomicWriteHooks mHooks;
};

}  // namespace engine
