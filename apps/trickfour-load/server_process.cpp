/*
 * Starts a program on a loopback port, waits until it accepts connections, and ends it again;
 * beside that, reads a process's CPU time and memory from /proc and lifts the open-file limit. The
 * port is settled before the fork because it is written into the child's arguments. mPid carries
 * the state: positive while there is a child to signal, -1 once the constructor or end() has
 * reaped it, so a second end() does nothing. The server variant only builds a command line and
 * leaves the rest to its base.
 */
#include "apps/trickfour-load/server_process.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace trickfour::load {
namespace {

// The port stays 0 in the bind, so the kernel picks a free one and getsockname reads it back. The
// socket is closed so that the child can bind that port itself.
std::uint16_t freeLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("no free port");
    ::close(fd);
    return ntohs(a.sin_port);
}

bool accepting(std::uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (fd >= 0) ::close(fd);
    return ok;
}

}  // namespace

LoopbackProcess::LoopbackProcess(std::vector<std::string> argv, std::uint16_t port)
    : mPort(port ? port : freeLoopbackPort()) {
    for (auto& a : argv)
        for (auto at = a.find("{port}"); at != std::string::npos; at = a.find("{port}"))
            a.replace(at, 6, std::to_string(mPort));
    // execv takes a null-terminated array. The pointers lead into the strings of argv, which must
    // not change from here on.
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    mPid = ::fork();
    if (mPid < 0) throw std::runtime_error("cannot fork");
    if (mPid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // it ends with its starter
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    for (int i = 0; i < 200; ++i) {  // up to 10 s
        if (accepting(mPort)) return;
        int status = 0;
        // WNOHANG gives 0 while the child runs and its PID once it has ended. A binary that cannot
        // be executed exits with 127 and is noticed here, without waiting out the 10 s.
        if (::waitpid(mPid, &status, WNOHANG) == mPid) {
            mPid = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("did not come up: " + argv.front());
}

LoopbackProcess::~LoopbackProcess() {
    end(SIGTERM);
}

void LoopbackProcess::end(int signal) {
    if (mPid <= 0) return;
    ::kill(mPid, signal);
    // Polling bounds the wait for a process that ignores the signal: 200 rounds of 25 ms are 5 s.
    for (int i = 0; i < 200; ++i) {
        int status = 0;
        if (::waitpid(mPid, &status, WNOHANG) == mPid) {
            mPid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ::kill(mPid, SIGKILL);
    // SIGKILL cannot be ignored, so this wait may block; it also reaps the child, which would
    // otherwise stay a zombie.
    int status = 0;
    ::waitpid(mPid, &status, 0);
    mPid = -1;
}

bool LoopbackProcess::running() const {
    int status = 0;
    return mPid > 0 && ::waitpid(mPid, &status, WNOHANG) == 0;
}

namespace {

std::vector<std::string> serverArgv(const std::string& binary, int threads, int spinMicros,
                                    std::vector<std::string> extra) {
    // Every client of the load comes from this host: its per-address limits would stop them.
    std::vector<std::string> argv = {
        binary,        "--listen", "127.0.0.1:{port}",    "--threads", std::to_string(threads),
        "--log-level", "warn",     "--unlimited-address", "127.0.0.1"};
    if (spinMicros >= 0) {
        argv.push_back("--spin-us");
        argv.push_back(std::to_string(spinMicros));
    }
    for (auto& e : extra) argv.push_back(std::move(e));
    return argv;
}

}  // namespace

ServerProcess::ServerProcess(const std::string& binary, int threads, int spinMicros,
                             std::vector<std::string> extra)
    : LoopbackProcess(serverArgv(binary, threads, spinMicros, std::move(extra))) {}

double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may itself hold spaces and parentheses, so the fields are counted from the
    // last ")".
    auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::vector<std::string> v;
    for (std::string f; fields >> f && v.size() < 13;) v.push_back(f);
    if (v.size() < 13) return 0;
    // After the command: state is field 3, utime 14 and stime 15.
    const double ticks = std::strtod(v[11].c_str(), nullptr) + std::strtod(v[12].c_str(), nullptr);
    // With 100 ticks a second, 250 user and 50 system ticks give 3 s.
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double residentMiB(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    const std::string key = std::string(field) + ":";
    // Matches only at the start of a line. The kernel gives kB, so 20480 becomes 20 MiB; without
    // such a line the result is -1.
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0) return std::strtod(line.c_str() + key.size(), nullptr) / 1024.0;
    return -1;
}

long raiseFileLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    return static_cast<long>(limit.rlim_cur);
}

}  // namespace trickfour::load
