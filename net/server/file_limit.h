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

// Closes a connection being turned away after its goodbye: what the client has sent already is
// read and dropped first, since closing on unread input resets the connection and the reset can
// cost the client the goodbye.
void dropInputAndClose(int fd);

// One descriptor held back so that, out of descriptors, the acceptor can still take a waiting
// connection to say ServerFull and close it, instead of leaving it unanswered in the backlog. The
// last connection turned away keeps the slot until the next one comes (or settle()), so that what
// it sends right after connecting is read and dropped before the close rather than answered with
// a reset that could cost it the goodbye.
class SpareDescriptor {
public:
    SpareDescriptor();
    ~SpareDescriptor();
    SpareDescriptor(const SpareDescriptor&) = delete;
    SpareDescriptor& operator=(const SpareDescriptor&) = delete;

    // Frees the slot, takes one waiting connection from `listener` (which must be non-blocking),
    // sends it `goodbye` without waiting and ends its sending side. False when none waited.
    bool refuseOne(int listener, std::string_view goodbye);
    // Closes the last connection turned away and takes the spare back.
    void settle();

private:
    int mFd = -1;
    int mRefused = -1;
};

}  // namespace trickfour::net::server
