#pragma once
// Timed callbacks ordered by (due time, arrival). A callback scheduled while the due callbacks of a
// frame run waits for a later frame, so a zero-second wait always yields one frame and a chain of
// calls can never spin inside one frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

class Scheduler {
public:
    using Id = uint64_t;

    // Runs fn at the first frame at or after `due`. The owner token, when given, cancels the call
    // once its owner is gone. `name` and `owner` let delayed calls be cancelled by name.
    Id schedule(double due, std::function<void()> fn, std::weak_ptr<bool> alive = {},
                const Component* owner = nullptr, std::string name = {});
    // Runs fn on the next frame.
    Id scheduleNextFrame(std::function<void()> fn, std::weak_ptr<bool> alive = {});

    void cancel(Id id);
    // Cancels every pending call of `owner` with this name (all of its calls when name is empty).
    void cancelNamed(const Component* owner, const std::string& name);
    bool isPending(const Component* owner, const std::string& name) const;
    bool isPending(const Component* owner) const;

    // Runs everything due at `now` that was scheduled before this call began.
    void runDue(double now);

    // Earliest due time of a pending call, or nullopt. A next-frame call reports `now`.
    std::optional<double> nextDue(double now) const;
    bool hasNextFrameWork() const { return !mNextFrame.empty(); }
    std::size_t pendingCount() const { return mEntries.size() + mNextFrame.size(); }
    void clear();

private:
    struct Entry {
        double due;
        std::function<void()> fn;
        std::shared_ptr<bool> alive;  // the owner's liveness flag, read without atomic operations
        bool guarded;
        const Component* owner;
        std::string name;
    };
    struct Key {
        double due;
        Id id;
        bool operator>(const Key& o) const { return due != o.due ? due > o.due : id > o.id; }
    };

    void dropCancelledTop() const;

    Id mNextId = 1;
    std::unordered_map<Id, Entry> mEntries;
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
