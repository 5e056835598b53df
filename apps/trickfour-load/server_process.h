#pragma once

#include <sys/types.h>
#include <cstdint>
#include <string>

namespace trickfour::load {

// A trickfour-server started by the load tool on a free loopback port, ended by its PID.
class ServerProcess {
public:
    // spinMicros < 0 leaves the server's own setting.
    ServerProcess(const std::string& binary, int threads, int spinMicros = -1);
    ~ServerProcess();
    pid_t pid() const { return mPid; }
    std::uint16_t port() const { return mPort; }
    bool running() const;

private:
    pid_t mPid = -1;
    std::uint16_t mPort = 0;
};

// CPU time (user + system) of a process in seconds, and its resident memory in MiB.
double cpuSeconds(pid_t pid);
double residentMiB(pid_t pid, const char* field = "VmRSS");

// Raises the open-file limit to the hard limit; returns the new soft limit.
long raiseFileLimit();

}  // namespace trickfour::load
