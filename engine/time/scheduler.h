#pragma once
// Timed callbacks ordered by (due time, arrival). A callback scheduled while the due callbacks of a
// frame run waits for a later frame, so a zero-second wait always yields one frame and a chain of
// calls can never spin inside one frame.
//
// Pending calls live in a slot table that reuses its slots; a call's id carries its arrival number
// (high bits, so ids order by arrival) and its slot (low bits), so finding a call by id, or seeing
// that the queue's entry for it is stale, is one comparison.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <vector>

namespace engine {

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
    Id scheduleOwned(double due, std::function<void()> fn, std::shared_ptr<bool> alive,
                     const Component* owner, const void* tag);
    // Runs fn on the next frame (not once the liveness flag, when given, reads false).
    Id scheduleNextFrame(std::function<void()> fn, std::shared_ptr<bool> alive = {});

    void cancel(Id id);
    // Cancels every pending call of `owner` with this tag.
    void cancelTagged(const Component* owner, const void* tag);
    // Cancels every pending call of `owner`.
    void cancelOwned(const Component* owner);
    bool isPending(const Component* owner, const void* tag) const;
    bool isPending(const Component* owner) const;

    // Runs everything due at `now` that was scheduled before this call began.
    void runDue(double now);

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
    };
    struct Key {
        double due;
        Id id;
        bool operator>(const Key& o) const { return due != o.due ? due > o.due : id > o.id; }
    };

    Id add(double due, std::function<void()> fn, std::shared_ptr<bool> alive, const Component* owner,
           const void* tag);
    // Frees the slot; its function is handed back so that the caller destroys it when convenient.
    std::function<void()> release(Entry& e);
    const Entry* pendingEntry(Id id) const {
        const std::size_t slot = static_cast<std::size_t>(id & SLOT_MASK);
        return slot < mSlots.size() && mSlots[slot].id == id ? &mSlots[slot] : nullptr;
    }
    // Pops cancelled entries off the queue's top. Most often the top is live: that check is inline.
    void dropCancelledTop() const {
        if (mQueue.empty()) return;
        const Entry* e = pendingEntry(mQueue.top().id);
        if (e && live(e->alive, e->guarded)) return;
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
    };
    static bool live(const std::shared_ptr<bool>& alive, bool guarded) { return !guarded || *alive; }
    std::vector<FrameEntry> mNextFrame;
    std::vector<FrameEntry> mFrameBatch;  // the next-frame calls running now
    std::vector<Key> mDeferred;
};

}  // namespace engine
