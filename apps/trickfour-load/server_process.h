#pragma once

#include <sys/types.h>
#include <cstdint>
#include <string>
#include <vector>

namespace trickfour::load {

// A program started on a free loopback port, ready once that port accepts; ended by its PID
// (SIGTERM, then SIGKILL) unless it has ended already. In `argv`, "{port}" stands for the port.
class LoopbackProcess {
public:
    // `port` 0: a free one is picked.
    explicit LoopbackProcess(std::vector<std::string> argv, std::uint16_t port = 0);
    ~LoopbackProcess();
    LoopbackProcess(const LoopbackProcess&) = delete;
    LoopbackProcess& operator=(const LoopbackProcess&) = delete;
    pid_t pid() const { return mPid; }
    std::uint16_t port() const { return mPort; }
    bool running() const;
    // Sends `signal` and waits until the process has ended (SIGKILL after 5 s).
    void end(int signal);

private:
    pid_t mPid = -1;
    std::uint16_t mPort = 0;
};

// A trickfour-server started by the load tool on a free loopback port, ended by its PID.
class ServerProcess : public LoopbackProcess {
public:
    // spinMicros < 0 leaves the server's own setting; `extra` goes on the command line as it is.
    ServerProcess(const std::string& binary, int threads, int spinMicros = -1,
                  std::vector<std::string> extra = {});
};

// CPU time (user + system) of a process in seconds, and its resident memory in MiB.
double cpuSeconds(pid_t pid);
double residentMiB(pid_t pid, const char* field = "VmRSS");

// Raises the open-file limit to the hard limit; returns the new soft limit.
long raiseFileLimit();

}  // namespace trickfour::load
