#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

namespace trickfour::net::server {

// Joins by name that found no seat, per connection: more than `allowed` in any minute and the
// connection is cut, so room names (a private table's code) cannot be swept by guessing.
class FailedNames {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto WINDOW = std::chrono::minutes(1);

    explicit FailedNames(std::size_t allowed) : mAllowed(allowed) {}

    // Counts a failure at `now`; false once more than `allowed` fell within the last minute.
    bool note(Clock::time_point now) {
        while (!mTimes.empty() && now - mTimes.front() >= WINDOW) mTimes.pop_front();
        mTimes.push_back(now);
        return mTimes.size() <= mAllowed;
    }

private:
    std::size_t mAllowed;
    std::deque<Clock::time_point> mTimes;  // at most allowed + 1 kept
};

}  // namespace trickfour::net::server
