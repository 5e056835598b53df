/*
 * Keeps delayed calls in a table of reusable slots and orders them through a queue of small keys.
 * Cancelling or holding a call changes only its slot; the key left behind is recognised as stale
 * and dropped once it reaches the top. Next-frame calls sit in a separate list without slots. Each
 * frame runDue empties that list first, then works through the due keys.
 */
#include "engine/time/scheduler.h"

#include "engine/core/alive.h"
#include "engine/time/clock.h"

namespace engine {

Scheduler::Id Scheduler::add(double due, std::function<void()> fn, std::shared_ptr<bool> alive,
                             const Component* owner, const void* tag, const Component* holder) {
    std::size_t slot;
    if (!mFreeSlots.empty()) {
        slot = mFreeSlots.back();
        mFreeSlots.pop_back();
    } else {
        slot = mSlots.size();
        mSlots.emplace_back();
    }
    // Arrival 5 in slot 3 gives (5 << 24) | 3 = 83886083. Arrivals start at 1, so no id equals 0,
    // the mark of a free slot.
    const Id id = (mNextSeq++ << SLOT_BITS) | static_cast<Id>(slot);
    Entry& e = mSlots[slot];
    e.id = id;
    e.fn = std::move(fn);
    e.guarded = alive != nullptr;
    e.alive = std::move(alive);
    e.owner = owner;
    e.tag = tag;
    e.holder = holder ? holder : owner;
    e.due = due;
    ++mPending;
    e.held = isHeldNow(e.holder);
    // A held call gets no key; holdsChanged queues it when the hold ends.
    if (e.held) {
        const double now = mClock ? mClock->now() : due;
        e.remaining = due > now ? due - now : 0;
        return id;
    }
    mQueue.push(Key{due, id});
    return id;
}

Scheduler::Id Scheduler::schedule(double due, std::function<void()> fn, std::weak_ptr<bool> alive,
                                  const Component* owner, const void* tag) {
    return add(due, std::move(fn), alive.lock(), owner, tag, nullptr);
}

Scheduler::Id Scheduler::scheduleOwned(double due, std::function<void()> fn, std::shared_ptr<bool> alive,
                                       const Component* owner, const void* tag, const Component* holder) {
    return add(due, std::move(fn), std::move(alive), owner, tag, holder);
}

Scheduler::Id Scheduler::scheduleNextFrame(std::function<void()> fn, std::shared_ptr<bool> alive,
                                           const Component* holder) {
    // The slot bits stay zero. Slot 0 never carries this arrival number, so cancel finds no entry
    // and searches the next-frame list.
    const Id id = mNextSeq++ << SLOT_BITS;
    bool guarded = alive != nullptr;
    mNextFrame.push_back(FrameEntry{id, std::move(fn), std::move(alive), guarded, holder});
    return id;
}

void Scheduler::holdsChanged(bool anyHeld) {
    // Must be set before the loop, because isHeldNow reads it.
    mAnyHeld = anyHeld;
    const double now = mClock ? mClock->now() : 0;
    for (Entry& e : mSlots) {
        if (e.id == 0) continue;
        const bool held = isHeldNow(e.holder);
        if (held == e.held) continue;
        e.held = held;
        if (held) {
            e.remaining = e.due > now ? e.due - now : 0;
        } else {
            // Due at 10 and held at 7 leaves 3; released at 20, the call is due at 23. Its old key
            // for 10 no longer matches and is dropped.
            e.due = now + e.remaining;
            mQueue.push(Key{e.due, e.id});
        }
    }
}

std::function<void()> Scheduler::release(Entry& e) {
    // Read the slot before the id is zeroed.
    const auto slot = static_cast<uint32_t>(e.id & SLOT_MASK);
    e.id = 0;
    e.alive.reset();
    e.owner = nullptr;
    e.tag = nullptr;
    --mPending;
    mFreeSlots.push_back(slot);
    return std::move(e.fn);
}

void Scheduler::cancel(Id id) {
    if (pendingEntry(id)) {
        std::function<void()> gone = release(mSlots[id & SLOT_MASK]);
        return;
    }
    std::erase_if(mNextFrame, [id](const FrameEntry& e) { return e.id == id; });
}

void Scheduler::cancelTagged(const Component* owner, const void* tag) {
    // By index: a destroyed function may schedule again and move the table.
    for (std::size_t i = 0; i < mSlots.size(); ++i)
        if (mSlots[i].id != 0 && mSlots[i].owner == owner && mSlots[i].tag == tag)
            std::function<void()> gone = release(mSlots[i]);
}

void Scheduler::cancelOwned(const Component* owner) {
    for (std::size_t i = 0; i < mSlots.size(); ++i)
        if (mSlots[i].id != 0 && mSlots[i].owner == owner) std::function<void()> gone = release(mSlots[i]);
}

bool Scheduler::isPending(const Component* owner, const void* tag) const {
    // A call whose flag reads false may still occupy its slot, but does not count as pending.
    for (const Entry& e : mSlots)
        if (e.id != 0 && e.owner == owner && e.tag == tag && live(e.alive, e.guarded)) return true;
    return false;
}

bool Scheduler::isPending(const Component* owner) const {
    for (const Entry& e : mSlots)
        if (e.id != 0 && e.owner == owner && live(e.alive, e.guarded)) return true;
    return false;
}

void Scheduler::popCancelledTop() const {
    while (!mQueue.empty() && !keyLive(mQueue.top())) mQueue.pop();
}

void Scheduler::runDue(double now) {
    // Next-frame work queued before this frame runs now; work queued while it runs waits.
    // The batch and the deferred keys reuse their storage from frame to frame.
    if (!mNextFrame.empty()) {
        // The swap leaves an empty list for calls queued by these functions, so the loop's batch
        // never grows under it.
        mFrameBatch.swap(mNextFrame);
        for (auto& e : mFrameBatch) {
            if (!live(e.alive, e.guarded)) continue;
            if (isHeldNow(e.holder))  // waits, held, for the frame after the hold ends
                add(now, std::move(e.fn), std::move(e.alive), nullptr, nullptr, e.holder);
            else
                e.fn();
        }
        mFrameBatch.clear();
    }
    // Separates calls added by the loop below from earlier ones: with 8 as the next arrival, any
    // id of arrival 7 is below 8 << 24, whatever its slot.
    const Id limit = mNextSeq << SLOT_BITS;
    std::vector<Key>& deferred = mDeferred;
    while (true) {
        dropCancelledTop();
        if (mQueue.empty() || !isDue(mQueue.top().due, now)) break;
        Key key = mQueue.top();
        mQueue.pop();
        // Set aside until the loop ends, since left on top it would block older due calls behind
        // it.
        if (key.id >= limit) {
            deferred.push_back(key);
            continue;
        }
        // Freed before it runs: the function may schedule calls that reuse the slot or move the
        // table.
        std::function<void()> fn = release(mSlots[key.id & SLOT_MASK]);
        mRunningDue = key.due;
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
        // An overdue call can be earlier than `now` and then wins. Held calls have no live key and
        // are not reported.
        double d = mQueue.top().due;
        if (!best || d < *best) best = d;
    }
    return best;
}

void Scheduler::clear() {
    mSlots.clear();
    // Must go with the table, or add would index slots that no longer exist. Arrival numbers
    // continue, so old ids match no new call.
    mFreeSlots.clear();
    mPending = 0;
    mNextFrame.clear();
    mQueue = {};
}

}  // namespace engine
