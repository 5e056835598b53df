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

ServerProcess::ServerProcess(const std::string& binary, int threads, int spinMicros)
    : mPort(freeLoopbackPort()) {
    const std::string listen = "127.0.0.1:" + std::to_string(mPort);
    const std::string threadText = std::to_string(threads);
    const std::string spinText = std::to_string(spinMicros);
    mPid = ::fork();
    if (mPid < 0) throw std::runtime_error("cannot fork");
    if (mPid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // the server ends with the tool
        const char* argv[] = {binary.c_str(), "--listen", listen.c_str(), "--threads", threadText.c_str(),
                              "--log-level",  "warn",     nullptr,        nullptr,     nullptr};
        if (spinMicros >= 0) {
            argv[7] = "--spin-us";
            argv[8] = spinText.c_str();
        }
        ::execv(argv[0], const_cast<char* const*>(argv));
        ::_exit(127);
    }
    for (int i = 0; i < 200; ++i) {  // up to 10 s
        if (accepting(mPort)) return;
        int status = 0;
        if (::waitpid(mPid, &status, WNOHANG) == mPid) {
            mPid = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("the server did not come up: " + binary);
}

ServerProcess::~ServerProcess() {
    if (mPid <= 0) return;
    ::kill(mPid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        int status = 0;
        if (::waitpid(mPid, &status, WNOHANG) == mPid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ::kill(mPid, SIGKILL);
    int status = 0;
    ::waitpid(mPid, &status, 0);
}

bool ServerProcess::running() const {
    int status = 0;
    return mPid > 0 && ::waitpid(mPid, &status, WNOHANG) == 0;
}

double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::vector<std::string> v;
    for (std::string f; fields >> f && v.size() < 13;) v.push_back(f);
    if (v.size() < 13) return 0;
    // After the command: state is field 3, utime 14 and stime 15.
    const double ticks = std::strtod(v[11].c_str(), nullptr) + std::strtod(v[12].c_str(), nullptr);
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double residentMiB(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    const std::string key = std::string(field) + ":";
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
