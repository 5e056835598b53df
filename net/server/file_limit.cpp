/*
 * Works out how many connections the open-file limit allows and turns clients away once
 * descriptors run out. SpareDescriptor keeps one slot occupied, by /dev/null or by the last
 * refused connection, and refuseOne() frees it just before accepting the next.
 */
#include "net/server/file_limit.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace trickfour::net::server {

std::size_t raiseOpenFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    // An unlimited setting is reported as 1048576, a finite number to calculate with.
    return limit.rlim_cur == RLIM_INFINITY ? static_cast<std::size_t>(1) << 20
                                           : static_cast<std::size_t>(limit.rlim_cur);
}

std::size_t reservedDescriptors(int eventLoops) {
    return 64 + 4 * static_cast<std::size_t>(std::max(eventLoops, 1));
}

std::size_t connectionCap(std::size_t wanted, std::size_t openFileLimit, int eventLoops) {
    const std::size_t reserved = reservedDescriptors(eventLoops);
    // With a limit of 1024 and 4 loops, 80 are reserved and 944 fit. The comparison keeps the
    // unsigned subtraction from wrapping.
    const std::size_t fits = openFileLimit > reserved ? openFileLimit - reserved : 0;
    return std::min(wanted, fits);
}

void dropInputAndClose(int fd) {
    char sink[1024];
    // Stops at end of stream, on an error or when nothing is waiting; it does not block.
    while (::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0) {
    }
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

SpareDescriptor::SpareDescriptor() : mFd(::open("/dev/null", O_RDONLY | O_CLOEXEC)) {}

SpareDescriptor::~SpareDescriptor() {
    if (mRefused >= 0) dropInputAndClose(mRefused);
    if (mFd >= 0) ::close(mFd);
}

bool SpareDescriptor::refuseOne(int listener, std::string_view goodbye) {
    if (mRefused >= 0) {
        dropInputAndClose(mRefused);
        mRefused = -1;
    } else if (mFd >= 0) {
        ::close(mFd);
        mFd = -1;
    }
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
        // Nothing was accepted, so the freed slot is occupied again.
        settle();
        return false;
    }
    [[maybe_unused]] ssize_t sent = ::send(fd, goodbye.data(), goodbye.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    mRefused = fd;
    return true;
}

void SpareDescriptor::settle() {
    if (mRefused >= 0) {
        dropInputAndClose(mRefused);
        mRefused = -1;
    }
    // If this open fails, mFd stays -1 and the next settle() tries again.
    if (mFd < 0) mFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

}  // namespace trickfour::net::server
