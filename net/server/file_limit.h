#pragma once

#include <cstddef>
#include <string_view>

namespace trickfour::net::server {

// Raises this process's soft open-file limit to its hard limit; returns the soft limit in force
// afterwards (what the kernel allows if it refused to raise it).
std::size_t raiseOpenFileLimit();

// Descriptors the server needs besides its connections: standard streams, each event loop's
// epoll, wake-up and timer descriptors, the listeners, the spare kept for refusing at the
// limit, metrics requests and whatever the libraries open.
std::size_t reservedDescriptors(int eventLoops);

// The connections that fit: `wanted` (the setting), at most what the open-file limit leaves.
std::size_t connectionCap(std::size_t wanted, std::size_t openFileLimit, int eventLoops);

// One descriptor held back so that, out of descriptors, the acceptor can still take a waiting
// connection to say ServerFull and close it, instead of leaving it unanswered in the backlog.
class SpareDescriptor {
public:
    SpareDescriptor();
    ~SpareDescriptor();
    SpareDescriptor(const SpareDescriptor&) = delete;
    SpareDescriptor& operator=(const SpareDescriptor&) = delete;

    // Frees the spare, takes one waiting connection from `listener` (which must be non-blocking),
    // sends it `goodbye` without waiting, closes it and takes the spare back. False when none waited.
    bool refuseOne(int listener, std::string_view goodbye);

private:
    int mFd = -1;
};

}  // namespace trickfour::net::server
