#pragma once

// Replaces a file's contents so that a reader (or the next launch after a crash or power loss) sees
// either the complete old file or the complete new one, never a mix or a truncated file.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct AtomicWriteHooks {
    // Called after the temporary file holds the new contents and is synced, just before it is renamed
    // over the target. Returning false cuts the write off there: the target is left as it was, the
    // temporary file is removed and the write reports failure. Tests use it to stand in for a crash.
    std::function<bool(const std::filesystem::path& tempPath, const std::filesystem::path& target)>
        beforeRename;
};

// Writes contents to a new temporary file in the target's folder (creating the folder when missing),
// syncs it, renames it over the target and syncs the folder. On failure returns false, with a short
// reason in `error` when given, and the target is untouched. On success `error` is empty, or says that
// only the final folder sync failed (the new contents are in place, but may not yet survive a power
// loss).
bool writeFileAtomically(const std::filesystem::path& target, std::string_view contents,
                         std::string* error = nullptr, const AtomicWriteHooks& hooks = {});

// Removes the temporary files that writes to target left beside it ("<name>.tmp-XXXXXX") when their
// process was killed before the rename. Call it before the first write of a run: a write under way
// in another process at that moment would lose its temporary file and report failure. Returns how
// many were removed.
std::size_t removeLeftoverTemporaries(const std::filesystem::path& target);

}  // namespace engine
