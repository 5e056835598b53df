#pragma once
// A liveness token: the owner holds the shared flag, observers hold a weak copy and check it before
// touching the owner. Timers, routines and tweens use it to die with the object that started them.

#include <memory>

namespace engine {

class AliveToken {
public:
    AliveToken() : mFlag(std::make_shared<bool>(true)) {}
    ~AliveToken() { *mFlag = false; }
    AliveToken(const AliveToken&) = delete;
    AliveToken& operator=(const AliveToken&) = delete;

    std::weak_ptr<bool> watch() const { return mFlag; }
    // The flag itself, for an owner's own scheduler entries.
    const std::shared_ptr<bool>& flag() const { return mFlag; }
    void kill() { *mFlag = false; }
    bool alive() const { return *mFlag; }

private:
    std::shared_ptr<bool> mFlag;
};

inline bool isAlive(const std::weak_ptr<bool>& w) {
    auto p = w.lock();
    return p && *p;
}

// A pointer that reads as null once its target is gone.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* target, std::weak_ptr<bool> alive) : mTarget(target), mAlive(std::move(alive)) {}
    T* get() const { return isAlive(mAlive) ? mTarget : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* mTarget = nullptr;
    std::weak_ptr<bool> mAlive;
};

}  // namespace engine
