/*
 * Serves canned answers over real sockets: the constructor starts an accepting thread, which hands
 * each connection to a handler thread that reads the request head, looks up the path and writes
 * the answer. One mutex guards the answers and the open descriptors, while the stop flag and the
 * counters are atomic. Stopping ends the accepting thread first, then wakes handlers blocked on a
 * socket or on the condition variable, and joins them last.
 */
#include "loopback_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace test_http {
namespace {

bool sendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // A client that has gone away must only fail this call; without MSG_NOSIGNAL the write
        // could raise SIGPIPE and end the whole test process.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads up to the end of the request's head; the requested path without its query, or empty.
std::string readRequestPath(int fd) {
    std::string head;
    char buffer[1024];
    // The head may arrive in several pieces; the size limit ends the loop for a client that never
    // sends the blank line.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return {};
        head.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t space = head.find(' ');
    if (space == std::string::npos) return {};
    const std::size_t end = head.find(' ', space + 1);
    // For "GET /a.png?x=1 HTTP/1.1" the spaces are at 3 and 14, so the target is the 10 characters
    // "/a.png?x=1" and the path "/a.png".
    const std::string target =
        head.substr(space + 1, end == std::string::npos ? std::string::npos : end - space - 1);
    return target.substr(0, target.find('?'));
}

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        default:
            return "Status";
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    mListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (mListen < 0) throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname reads back below.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (::bind(mListen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(mListen, 16) != 0 ||
        ::getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("bind");
    mPort = ntohs(address.sin_port);
    mAcceptor = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stop();
    ::close(mListen);
}

void LoopbackHttpServer::stop() {
    if (mJoined) return;
    mJoined = true;
    mStopping = true;
    ::shutdown(mListen, SHUT_RDWR);
    // Once this returns no handler can be added, so mHandlers is walked below without the lock.
    mAcceptor.join();
    {
        // The flag is set before the mutex is taken, so a neverAnswer handler either sees it or is
        // already waiting when the notify comes.
        std::lock_guard lock(mMutex);
        for (int fd : mOpen) ::shutdown(fd, SHUT_RDWR);
    }
    mStopped.notify_all();
    for (auto& t : mHandlers) t.join();
}

void LoopbackHttpServer::serve(const std::string& path, Answer answer) {
    std::lock_guard lock(mMutex);
    mAnswers[path] = std::move(answer);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(mPort) + path;
}

void LoopbackHttpServer::acceptLoop() {
    while (!mStopping) {
        pollfd p{mListen, POLLIN, 0};
        if (::poll(&p, 1, -1) <= 0) continue;
        if (mStopping) break;
        const int fd = ::accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (mStopping) break;
            continue;
        }
        mConnections += 1;
        std::lock_guard lock(mMutex);
        mOpen.push_back(fd);
        mHandlers.emplace_back([this, fd] { handle(fd); });
    }
}

void LoopbackHttpServer::handle(int fd) {
    const std::string path = readRequestPath(fd);
    Answer answer;
    bool known = false;
    {
        // The answer is copied out under the lock, so a slow send does not hold up other
        // connections or stop().
        std::lock_guard lock(mMutex);
        if (auto it = mAnswers.find(path); it != mAnswers.end()) {
            answer = it->second;
            known = true;
        }
    }
    if (!known) answer = Answer{404, "text/plain", "no such thing"};
    if (answer.neverAnswer) {
        std::unique_lock lock(mMutex);
        mStopped.wait(lock, [this] { return mStopping.load(); });
    } else {
        std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " + reason(answer.status) + "\r\n";
        head += "Content-Type: " + answer.contentType + "\r\nConnection: close\r\n";
        if (!answer.location.empty()) head += "Location: " + answer.location + "\r\n";
        if (answer.declareLength && answer.streamBytes == 0)
            head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
        head += "\r\n";
        if (sendAll(fd, head.data(), head.size())) {
            if (answer.streamBytes > 0) {
                const std::string chunk(64 * 1024, 'x');
                std::size_t sent = 0;
                while (sent < answer.streamBytes && !mStopping) {
                    // The last chunk is cut to fit: 150000 bytes go out as 65536, 65536 and 18928.
                    const std::size_t n = std::min(chunk.size(), answer.streamBytes - sent);
                    if (!sendAll(fd, chunk.data(), n)) break;
                    sent += n;
                }
                mStreamed += sent;
            } else {
                sendAll(fd, answer.body.data(), answer.body.size());
            }
        }
    }
    // The descriptor leaves the list and is closed under one lock, so stop() cannot shut down a
    // number that has since been reused.
    std::lock_guard lock(mMutex);
    std::erase(mOpen, fd);
    ::close(fd);
}

}  // namespace test_http
