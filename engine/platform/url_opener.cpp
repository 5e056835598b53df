#include "engine/platform/url_opener.h"

#include "engine/log/log.h"
#include "engine/platform/url_check.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace engine {
namespace {

int waitForExit(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool spawnUrlOpener(const std::string& url, const std::string& program, std::function<void(int)> onExit) {
    if (!acceptUrlForOpening(url)) return false;
    std::vector<char> programArg(program.begin(), program.end());
    programArg.push_back('\0');
    std::vector<char> urlArg(url.begin(), url.end());
    urlArg.push_back('\0');
    char* argv[] = {programArg.data(), urlArg.data(), nullptr};

    // The opener's own output (a desktop without a browser makes it print a screenful) goes nowhere:
    // what the player needs to know is the one line logged below when it fails.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int err = ::posix_spawnp(&pid, program.c_str(), &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (err != 0) {
        logError("Could not start \"" + program + "\" to open an address: " + std::strerror(err));
        return false;
    }
    // Reaped off the caller's thread so opening never blocks a frame and leaves no zombie behind.
    auto reap = [pid, program, shown = printableUrl(url), onExit = std::move(onExit)] {
        const int exitStatus = waitForExit(pid);
        if (exitStatus != 0)
            logWarn("Could not open " + shown + ": \"" + program + "\" ended with status " +
                    std::to_string(exitStatus) + " (is a web browser installed?)");
        if (onExit) onExit(exitStatus);
    };
    try {
        std::thread(reap).detach();
    } catch (const std::system_error&) {
        reap();  // no thread to spare: wait here rather than leave the child unreaped
    }
    return true;
}

}  // namespace engine
