#pragma once

#include <algorithm>
#include <chrono>

namespace trickfour::net::server {

// Rate cap for one connection: `burst` messages at once, refilled at `perSecond`.
class TokenBucket {
public:
    using Clock = std::chrono::steady_clock;

    TokenBucket(double perSecond, double burst, Clock::time_point now)
        : mPerSecond(perSecond), mBurst(burst), mTokens(burst), mLast(now) {}

    // Takes one token; false when none is left.
    bool take(Clock::time_point now) {
        const double elapsed = std::chrono::duration<double>(now - mLast).count();
        if (elapsed > 0) {
            mTokens = std::min(mBurst, mTokens + elapsed * mPerSecond);
            mLast = now;
        }
        if (mTokens < 1.0) return false;
        mTokens -= 1.0;
        return true;
    }

    // Whether it would hold every token by `now`.
    bool full(Clock::time_point now) const {
        return mTokens + std::chrono::duration<double>(now - mLast).count() * mPerSecond >= mBurst;
    }

private:
    double mPerSecond;
    double mBurst;
    double mTokens;
    Clock::time_point mLast;
};

}  // namespace trickfour::net::server
