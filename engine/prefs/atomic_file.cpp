/*
 * Replaces a file by writing a temporary sibling, syncing and closing it, then renaming it over
 * the target and syncing the folder. The order matters: the data must be on disk before the name
 * points to it. Each failure up to the rename removes the temporary file and reports the step with
 * its system error. A process killed in between leaves that file behind, and
 * removeLeftoverTemporaries finds it by the same name pattern.
 */
#include "engine/prefs/atomic_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace engine {
namespace {

// mkstemp's six characters follow this, after the target's name.
constexpr std::string_view TEMP_INFIX = ".tmp-";
constexpr std::size_t TEMP_RANDOM_CHARS = 6;

std::string describe(const char* step, const std::filesystem::path& path, int err) {
    return std::string(step) + " \"" + path.string() + "\" failed: " + std::strerror(err);
}

bool writeAll(int fd, std::string_view contents) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        // write may take only part of the data: if 4 of 10 bytes go out, the next round offers the
        // remaining 6. An interrupted call is simply repeated.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes the rename itself durable. Failing here does not undo the write, so it only reports.
bool syncFolder(const std::filesystem::path& folder, std::string& error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = describe("opening folder", folder, errno);
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok) error = describe("syncing folder", folder, errno);
    ::close(fd);
    return ok;
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& target, std::string_view contents,
                         std::string* errorOut, const AtomicWriteHooks& hooks) {
    std::string ignored;
    std::string& error = errorOut ? *errorOut : ignored;
    error.clear();
    // A bare file name has no parent path, so the current folder is used for the temporary file
    // and the folder sync.
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "creating folder \"" + folder.string() + "\" failed: " + ec.message();
        return false;
    }

    // mkstemp picks a fresh name in the same folder (so the rename stays on one file system) and
    // creates it with owner-only access.
    std::string pattern = (folder / (target.filename().string() + std::string(TEMP_INFIX) +
                                     std::string(TEMP_RANDOM_CHARS, 'X')))
                              .string();
    // mkstemp overwrites the X characters in place, so it needs a writable, null-terminated
    // buffer.
    std::vector<char> tempName(pattern.begin(), pattern.end());
    tempName.push_back('\0');
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0) {
        error = describe("creating a temporary file for", target, errno);
        return false;
    }
    const std::filesystem::path tempPath(tempName.data());

    // Handles every failure after the temporary file exists. Callers close the descriptor first
    // and pass a finished message, since unlink may change errno.
    auto fail = [&](std::string reason) {
        ::unlink(tempPath.c_str());
        error = std::move(reason);
        return false;
    };

    if (!writeAll(fd, contents)) {
        // Saved before close, which can overwrite errno.
        const int err = errno;
        ::close(fd);
        return fail(describe("writing", tempPath, err));
    }
    // Without this sync, a power loss after the rename could leave the target's name on incomplete
    // data.
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail(describe("syncing", tempPath, err));
    }
    if (::close(fd) != 0) return fail(describe("closing", tempPath, errno));

    if (hooks.beforeRename && !hooks.beforeRename(tempPath, target)) {
        return fail("the write was cut off before replacing \"" + target.string() + "\"");
    }
    // rename swaps the name in one step, so a reader opening the target gets the old file or the
    // new one.
    if (::rename(tempPath.c_str(), target.c_str()) != 0) {
        return fail(describe("renaming over", target, errno));
    }
    std::string folderError;
    // Still a success: the rename can't be taken back, so the caller only gets the reason.
    if (!syncFolder(folder, folderError)) error = folderError;  // the new contents are in place
    return true;
}

std::size_t removeLeftoverTemporaries(const std::filesystem::path& target) {
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const std::string prefix = target.filename().string() + std::string(TEMP_INFIX);
    std::size_t removed = 0;
    std::error_code ec;
    // A missing or unreadable folder sets ec, which ends the loop and returns the count so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For "prefs.json" the prefix has 15 characters, so only names of exactly 21 that start
        // with it match. The six random characters themselves are not checked.
        if (name.size() != prefix.size() + TEMP_RANDOM_CHARS || name.rfind(prefix, 0) != 0) continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        // Only successful removals count; a file that can't be deleted is passed over.
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace engine
