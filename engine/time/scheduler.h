#pragma once
// Timed callbacks ordered by (due time, arrival). A callback scheduled while the due callbacks of a
// frame run waits for a later frame, so a zero-second wait always yields one frame and a chain of
// calls can never spin inside one frame.
//
// Pending calls live in a slot table that reuses its slots; a call's id carries its arrival number
// (high bits, so ids order by arrival) and its slot (low bits), so finding a call by id, or seeing
// that the queue's entry for it is stale, is one comparison.
//
// Holds: a call whose holder (the component that owns it, or the one whose routine waits) is held
// keeps the time it had left and does not run; when the hold ends it is due that much later. It
// stays pending meanwhile (isPending, cancel and cancelTagged see it). The world says which holders
// are held (setHoldTest) and when that changes (holdsChanged).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <vector>

namespace engine {

class Clock;
class Component;

class Scheduler {
public:
    using Id = uint64_t;

    // Runs fn at the first frame at or after `due`. The owner token, when given, cancels the call
    // once its owner is gone. `owner` and `tag` (an address the owner chooses to name the call by)
    // let delayed calls be cancelled together.
    Id schedule(double due, std::function<void()> fn, std::weak_ptr<bool> alive = {},
                const Component* owner = nullptr, const void* tag = nullptr);
    // The same, with the owner's liveness flag itself (saves taking a weak copy and locking it).
    // `holder` (the owner when not given) is the component whose hold stops the call.
    Id scheduleOwned(double due, std::function<void()> fn, std::shared_ptr<bool> alive,
                     const Component* owner, const void* tag, const Component* holder = nullptr);
    // Runs fn on the next frame (not once the liveness flag, when given, reads false).
    Id scheduleNextFrame(std::function<void()> fn, std::shared_ptr<bool> alive = {},
                         const Component* holder = nullptr);

    // Whether a holder is held now, and the clock the held calls' remaining times are read on.
    void setHoldTest(std::function<bool(const Component*)> isHeld, const Clock* clock) {
        mIsHeld = std::move(isHeld);
        mClock = clock;
    }
    // Some hold began or ended: calls of newly held holders stop with the time they had left, calls
    // of holders no longer held are due again after that time. `anyHeld`: some object is held.
    void holdsChanged(bool anyHeld);

    void cancel(Id id);
    // Cancels every pending call of `owner` with this tag.
    void cancelTagged(const Component* owner, const void* tag);
    // Cancels every pending call of `owner`.
    void cancelOwned(const Component* owner);
    bool isPending(const Component* owner, const void* tag) const;
    bool isPending(const Component* owner) const;

    // Runs everything due at `now` that was scheduled before this call began.
    void runDue(double now);

    // The time the delayed call running now was due at (later than it was asked for by any time it
    // was held): a repeating call counts its next time from it.
    double runningDue() const { return mRunningDue; }

    // Earliest due time of a pending call, or nullopt. A next-frame call reports `now`.
    std::optional<double> nextDue(double now) const;
    bool hasNextFrameWork() const { return !mNextFrame.empty(); }
    std::size_t pendingCount() const { return mPending + mNextFrame.size(); }
    void clear();

private:
    static constexpr unsigned SLOT_BITS = 24;  // up to 16 M calls pending at once
    static constexpr Id SLOT_MASK = (Id{1} << SLOT_BITS) - 1;

    struct Entry {
        Id id = 0;  // 0: the slot is free
        std::function<void()> fn;
        std::shared_ptr<bool> alive;  // the owner's liveness flag, read without atomic operations
        bool guarded = false;
        const Component* owner = nullptr;
        const void* tag = nullptr;
        const Component* holder = nullptr;
        double due = 0;        // the queue's key for this call carries the same time
        double remaining = 0;  // while held: the time it had left
        bool held = false;     // while held it has no live key in the queue
    };
    struct Key {
        double due;
        Id id;
        bool operator>(const Key& o) const { return due != o.due ? due > o.due : id > o.id; }
    };

    Id add(double due, std::function<void()> fn, std::shared_ptr<bool> alive, const Component* owner,
           const void* tag, const Component* holder);
    bool isHeldNow(const Component* holder) const { return mAnyHeld && holder && mIsHeld(holder); }
    // The queue's key still names a call that runs at its time: not cancelled, gone, held or moved.
    bool keyLive(const Key& k) const {
        const Entry* e = pendingEntry(k.id);
        return e && live(e->alive, e->guarded) && !e->held && e->due == k.due;
    }
    // Frees the slot; its function is handed back so that the caller destroys it when convenient.
    std::function<void()> release(Entry& e);
    const Entry* pendingEntry(Id id) const {
        const std::size_t slot = static_cast<std::size_t>(id & SLOT_MASK);
        return slot < mSlots.size() && mSlots[slot].id == id ? &mSlots[slot] : nullptr;
    }
    // Pops cancelled entries off the queue's top. Most often the top is live: that check is inline.
    void dropCancelledTop() const {
        if (mQueue.empty() || keyLive(mQueue.top())) return;
        popCancelledTop();
    }
    void popCancelledTop() const;

    Id mNextSeq = 1;  // arrival number of the next call (delayed or next-frame)
    std::vector<Entry> mSlots;
    std::vector<uint32_t> mFreeSlots;
    std::size_t mPending = 0;
    mutable std::priority_queue<Key, std::vector<Key>, std::greater<Key>> mQueue;
    struct FrameEntry {
        Id id;
        std::function<void()> fn;
        std::shared_ptr<bool> alive;
        bool guarded;
        const Component* holder;
    };
    static bool live(const std::shared_ptr<bool>& alive, bool guarded) { return !guarded || *alive; }
    std::vector<FrameEntry> mNextFrame;
    std::vector<FrameEntry> mFrameBatch;  // the next-frame calls running now
    std::vector<Key> mDeferred;
    std::function<bool(const Component*)> mIsHeld;
    const Clock* mClock = nullptr;
    bool mAnyHeld = false;
    double mRunningDue = 0;
};

}  // namespace engine
