#pragma once
// Steps handed to the main thread from wherever a provider calls back; the ad manager runs them in
// its frame update, in the order they were queued.

#include <functional>
#include <mutex>
#include <vector>

namespace game {

class MainThreadQueue {
public:
    void enqueue(std::function<void()> step) {
        std::lock_guard lock(mMutex);
        mSteps.push_back(std::move(step));
    }
    // Runs what was queued before this call; steps queued while running wait for the next drain.
    void drain() {
        std::vector<std::function<void()>> steps;
        {
            std::lock_guard lock(mMutex);
            steps.swap(mSteps);
        }
        for (auto& s : steps)
            if (s) s();
    }
    bool empty() const {
        std::lock_guard lock(mMutex);
        return mSteps.empty();
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::function<void()>> mSteps;
};

}  // namespace game
