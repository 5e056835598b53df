// The server at its open-file limit. Each server runs in a child process, so the limit it runs
// under (and fills) is its own; the test talks to it over loopback like any client.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "net/server/file_limit.h"
#include "net/server/metrics.h"
#include "tests/net/net_test_support.h"

namespace trickfour::net::test {
namespace {

using namespace std::chrono_literals;

struct Report {
    std::uint16_t port = 0;
    std::size_t cap = 0;
    std::uint64_t acceptsFailed = 0;
};

// A server in a forked child under the given open-file limits. Commands over a pipe: 'f' opens
// descriptors until none is left, 'q' reports the counters and ends the child.
class ChildServer {
public:
    ChildServer(rlim_t soft, rlim_t hard) {
        if (::pipe(mToChild) != 0 || ::pipe(mToParent) != 0) throw std::runtime_error("pipe");
        mPid = ::fork();
        if (mPid == 0) runChild(soft, hard);
        ::close(mToChild[0]);
        ::close(mToParent[1]);
        mStarted = read();
    }
    ~ChildServer() {
        ::close(mToChild[1]);
        ::close(mToParent[0]);
        if (mPid > 0) {
            ::kill(mPid, SIGKILL);
            ::waitpid(mPid, nullptr, 0);
        }
    }
    const Report& started() const { return mStarted; }
    void useEveryDescriptor() { command('f'); }
    Report finish() {
        command('q');
        Report r = read();
        ::waitpid(mPid, nullptr, 0);
        mPid = -1;
        return r;
    }

private:
    [[noreturn]] void runChild(rlim_t soft, rlim_t hard) {
        ::close(mToChild[1]);
        ::close(mToParent[0]);
        rlimit limit{soft, hard};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(3);
        server::Server server(loopbackSettings());
        server.start();
        Report r{server.port(), server.connectionCap(), 0};
        std::vector<int> held;
        for (char c = 0;;) {
            if (c == 'f') {
                for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) held.push_back(fd);
            }
            r.acceptsFailed = server.metrics().acceptsFailed.load();
            if (::write(mToParent[1], &r, sizeof r) != sizeof r) ::_exit(4);
            if (c == 'q' || ::read(mToChild[0], &c, 1) != 1) ::_exit(0);
        }
    }
    void command(char c) {
        if (::write(mToChild[1], &c, 1) != 1) throw std::runtime_error("child gone");
        if (c == 'f') read();
    }
    Report read() {
        Report r;
        if (::read(mToParent[0], &r, sizeof r) != sizeof r) throw std::runtime_error("child gone");
        return r;
    }

    pid_t mPid = -1;
    int mToChild[2]{};
    int mToParent[2]{};
    Report mStarted;
};

// Says Hello; the first answer is Welcome, or Bye when the server turns the connection away.
std::optional<ServerMessage> firstAnswer(RawConnection& c) {
    c.send(Hello{"v1.6"});
    return c.read(5s);
}

TEST(FileLimit, TheSoftLimitIsRaisedAndTheConnectionCapFollowsIt) {
    ChildServer child(100, 200);
    const std::size_t cap = server::connectionCap(65536, 200, loopbackSettings().threads);
    ASSERT_EQ(child.started().cap, cap);  // from the hard limit, not the soft one
    EXPECT_GT(cap, 100u);
    std::vector<std::unique_ptr<RawConnection>> connections;
    std::size_t welcomed = 0, full = 0;
    for (std::size_t i = 0; i < cap + 5; ++i) {
        auto& c = *connections.emplace_back(std::make_unique<RawConnection>(child.started().port));
        auto answer = firstAnswer(c);
        ASSERT_TRUE(answer) << "connection " << i << " got no answer";
        if (std::holds_alternative<Welcome>(*answer)) ++welcomed;
        if (auto* bye = std::get_if<Bye>(&*answer); bye && bye->reason == Reason::ServerFull) ++full;
    }
    EXPECT_EQ(welcomed, cap);
    EXPECT_EQ(full, 5u);
}

TEST(FileLimit, OutOfDescriptorsNewClientsAreToldTheServerIsFullAndTheAcceptorBacksOff) {
    ChildServer child(200, 200);
    // Descriptors run out before the connection cap (not a session is made at the limit: the
    // sanitizers' own checks need descriptors too).
    child.useEveryDescriptor();
    const auto since = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<RawConnection>> connections;
    std::size_t full = 0, welcomed = 0;
    for (int i = 0; i < 10; ++i) {
        auto& c = *connections.emplace_back(std::make_unique<RawConnection>(child.started().port));
        auto answer = firstAnswer(c);
        ASSERT_TRUE(answer) << "connection " << i << " got no answer";
        if (auto* bye = std::get_if<Bye>(&*answer); bye && bye->reason == Reason::ServerFull) ++full;
        if (std::holds_alternative<Welcome>(*answer)) ++welcomed;
    }
    // Every client is told ServerFull, but for one that a descriptor the server's own threads gave
    // back after the child took the rest may serve (seen on a loaded machine): none goes unanswered.
    EXPECT_EQ(full + welcomed, 10u);
    EXPECT_LE(welcomed, 1u);
    const auto elapsed = std::chrono::steady_clock::now() - since;
    const Report report = child.finish();
    EXPECT_GE(report.acceptsFailed, 1u);
    // Waits of 10 ms and more, doubling: far fewer failed accepts than milliseconds went by.
    EXPECT_LE(report.acceptsFailed, 2 + static_cast<std::uint64_t>(elapsed / 10ms)) << "the acceptor spins";
}

}  // namespace
}  // namespace trickfour::net::test
