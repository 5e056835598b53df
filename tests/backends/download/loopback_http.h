#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 (a free port) for the picture download tests: each path is a
// canned answer. It serves one request per connection, each connection on a thread of its own, and
// counts the connections it accepted, so a test can tell that an address was refused without a fetch.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_http {

struct Answer {
    int status = 200;
    std::string contentType = "image/png";
    std::string body;
    bool declareLength = true;    // false: no Content-Length, the body ends with the connection
    std::string location;         // for a redirect
    bool neverAnswer = false;     // reads the request, then holds the connection until the server stops
    std::size_t streamBytes = 0;  // > 0: a body of this many bytes, written until the client goes away
};

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Stops accepting, lets go of held connections and joins every thread (the destructor does it too);
    // the counters stay readable.
    void stop();
    // Before the first request for that path.
    void serve(const std::string& path, Answer answer);
    std::uint16_t port() const { return mPort; }
    std::string url(const std::string& path) const;
    int connections() const { return mConnections.load(); }
    // Bytes of streamed bodies the client took before it went away.
    std::size_t streamedBytes() const { return mStreamed.load(); }

private:
    void acceptLoop();
    void handle(int fd);

    int mListen = -1;
    std::uint16_t mPort = 0;
    std::atomic<bool> mStopping{false};
    std::atomic<int> mConnections{0};
    std::atomic<std::size_t> mStreamed{0};
    std::mutex mMutex;
    std::condition_variable mStopped;
    std::map<std::string, Answer> mAnswers;
    std::vector<std::thread> mHandlers;
    std::vector<int> mOpen;
    std::thread mAcceptor;
    bool mJoined = false;
};

}  // namespace test_http
