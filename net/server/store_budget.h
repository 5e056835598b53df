#pragma once

#include <atomic>
#include <cstddef>
#include <utility>

namespace trickfour::net::server {

// The bytes the server keeps on behalf of rooms (cached calls, room options, lobby listings),
// counted across every event loop against one limit, so no number of rooms can take more.
class StoreBudget {
public:
    explicit StoreBudget(std::size_t limit) : mLimit(limit) {}

    // Takes `bytes`; false (and nothing taken) when that would pass the limit.
    bool take(std::size_t bytes) {
        std::size_t used = mUsed.load(std::memory_order_relaxed);
        do {
            if (bytes > mLimit - used) return false;
        } while (!mUsed.compare_exchange_weak(used, used + bytes, std::memory_order_relaxed));
        return true;
    }
    void give(std::size_t bytes) { mUsed.fetch_sub(bytes, std::memory_order_relaxed); }

    std::size_t used() const { return mUsed.load(std::memory_order_relaxed); }
    std::size_t limit() const { return mLimit; }

private:
    std::size_t mLimit;
    std::atomic<std::size_t> mUsed{0};
};

// What one holder has taken from a budget; given back as it shrinks and when it goes. Without
// a budget it only counts.
class BudgetShare {
public:
    BudgetShare() = default;
    explicit BudgetShare(StoreBudget* budget) : mBudget(budget) {}
    BudgetShare(BudgetShare&& o) noexcept
        : mBudget(std::exchange(o.mBudget, nullptr)), mBytes(std::exchange(o.mBytes, 0)) {}
    BudgetShare& operator=(BudgetShare&& o) noexcept {
        if (this != &o) {
            release();
            mBudget = std::exchange(o.mBudget, nullptr);
            mBytes = std::exchange(o.mBytes, 0);
        }
        return *this;
    }
    BudgetShare(const BudgetShare&) = delete;
    BudgetShare& operator=(const BudgetShare&) = delete;
    ~BudgetShare() { release(); }

    bool grow(std::size_t bytes) {
        if (mBudget && !mBudget->take(bytes)) return false;
        mBytes += bytes;
        return true;
    }
    void shrink(std::size_t bytes) {
        if (mBudget) mBudget->give(bytes);
        mBytes -= bytes;
    }
    std::size_t bytes() const { return mBytes; }

private:
    void release() {
        if (mBudget && mBytes) mBudget->give(mBytes);
        mBytes = 0;
    }

    StoreBudget* mBudget = nullptr;
    std::size_t mBytes = 0;
};

}  // namespace trickfour::net::server
