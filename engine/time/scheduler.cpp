/*
 * Keeps timed and next-frame callbacks and runs them when a frame calls runDue. A timed call lives
 * in two places under one id: mEntries holds the callback, and mQueue holds a key that orders it
 * by due time, then id. Cancelling removes just the entry, and dropCancelledTop discards the
 * orphaned key once it reaches the top, so code that reads the top must call it first. Next-frame
 * calls skip the queue and wait in a plain list.
 */
#include "engine/time/scheduler.h"

#include "engine/core/alive.h"
#include "engine/time/clock.h"

namespace engine {

Scheduler::Id Scheduler::schedule(double due, std::function<void()> fn, std::weak_ptr<bool> alive,
                                  const Component* owner, std::string name) {
    Id id = mNextId++;
    std::shared_ptr<bool> flag = alive.lock();
    bool guarded = flag != nullptr;
    mEntries.emplace(id, Entry{due, std::move(fn), std::move(flag), guarded, owner, std::move(name)});
    mQueue.push(Key{due, id});
    return id;
}

Scheduler::Id Scheduler::scheduleNextFrame(std::function<void()> fn, std::weak_ptr<bool> alive) {
    Id id = mNextId++;
    std::shared_ptr<bool> flag = alive.lock();
    bool guarded = flag != nullptr;
    mNextFrame.push_back(FrameEntry{id, std::move(fn), std::move(flag), guarded});
    return id;
}

void Scheduler::cancel(Id id) {
    // Both kinds of call draw ids from one counter, so an id found in mEntries cannot be in
    // mNextFrame too.
    if (mEntries.erase(id) > 0) return;
    std::erase_if(mNextFrame, [id](const FrameEntry& e) { return e.id == id; });
}

void Scheduler::cancelNamed(const Component* owner, const std::string& name) {
    // Next-frame calls carry no owner, so this leaves them alone.
    std::erase_if(mEntries, [&](const auto& kv) {
        return kv.second.owner == owner && (name.empty() || kv.second.name == name);
    });
}

bool Scheduler::isPending(const Component* owner, const std::string& name) const {
    for (const auto& [id, e] : mEntries)
        if (e.owner == owner && e.name == name && live(e.alive, e.guarded)) return true;
    return false;
}

bool Scheduler::isPending(const Component* owner) const {
    for (const auto& [id, e] : mEntries)
        if (e.owner == owner && live(e.alive, e.guarded)) return true;
    return false;
}

void Scheduler::dropCancelledTop() const {
    while (!mQueue.empty()) {
        auto it = mEntries.find(mQueue.top().id);
        if (it != mEntries.end() && live(it->second.alive, it->second.guarded)) return;
        mQueue.pop();
    }
}

void Scheduler::runDue(double now) {
    // Next-frame work queued before this frame runs now; work queued while it runs waits.
    // The batch and the deferred keys reuse their storage from frame to frame.
    if (!mNextFrame.empty()) {
        mFrameBatch.swap(mNextFrame);
        for (auto& e : mFrameBatch)
            if (live(e.alive, e.guarded)) e.fn();
        mFrameBatch.clear();
    }
    // Timed calls made by the callbacks below get ids from this limit on. With limit 9, a call 9
    // due now is popped, set aside and requeued after the loop; left on top, it would block the
    // keys behind it.
    const Id limit = mNextId;
    std::vector<Key>& deferred = mDeferred;
    while (true) {
        dropCancelledTop();
        if (mQueue.empty() || !isDue(mQueue.top().due, now)) break;
        Key key = mQueue.top();
        mQueue.pop();
        if (key.id >= limit) {
            deferred.push_back(key);
            continue;
        }
        auto it = mEntries.find(key.id);
        // Taken out and erased first, because fn may schedule or cancel and so change mEntries
        // while it runs.
        std::function<void()> fn = std::move(it->second.fn);
        mEntries.erase(it);
        fn();
    }
    for (const Key& k : deferred) mQueue.push(k);
    deferred.clear();
}

std::optional<double> Scheduler::nextDue(double now) const {
    std::optional<double> best;
    if (!mNextFrame.empty()) best = now;
    dropCancelledTop();
    if (!mQueue.empty()) {
        double d = mQueue.top().due;
        if (!best || d < *best) best = d;
    }
    return best;
}

void Scheduler::clear() {
    mEntries.clear();
    mNextFrame.clear();
    mQueue = {};
}

}  // namespace engine
