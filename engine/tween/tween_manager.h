#pragma once
// Value tweens. A tween's value is a function of the clock (start time, duration, curve), not a sum of
// frame steps, so a run that skips frames lands on the same values as one that draws every frame.
// Tweens on one object run side by side: a newer tween never cancels an older one. A tween ends
// silently when its object is destroyed. A tween whose object is held (GameObject::isHeld) stands
// still where it is and goes on, when the hold ends, from there: its times move by the held time.
//
//     tween(card).moveTo(slot.worldPosition(), 0.5f).ease(Ease::Linear).onComplete([] { ... });

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/vec.h"
#include "engine/tween/ease.h"

namespace engine {

class GameObject;
class TweenManager;

enum class TweenKind { Position, LocalPosition, Rotation, LocalRotation, Scale, Float, Color, Value };

class Tween {
public:
    Tween& ease(Ease e) {
        mEase = e;
        return *this;
    }
    Tween& delay(double seconds);
    Tween& onUpdate(std::function<void(float progress)> fn) {
        mOnUpdate = std::move(fn);
        return *this;
    }
    Tween& onComplete(std::function<void()> fn) {
        mOnComplete = std::move(fn);
        return *this;
    }
    // Stops the tween where it is, without its completion callback.
    void cancel();
    // Names the tween for TweenManager::cancel / isRunning; references die when the tween ends.
    uint64_t id() const { return mId; }

    TweenKind kind() const { return mKind; }
    double duration() const { return mDuration; }
    double startTime() const { return mStart; }
    double endTime() const { return mEnd; }

private:
    friend class TweenManager;
    friend class TweenBuilder;

    bool ended() const { return mCancelled || mFinished; }
    // Start and end follow from the creation time, the delay and the duration; kept, as the pass
    // reads them for every tween each frame.
    void placeInTime() {
        mStart = mCreated + mDelay;
        mEnd = mStart + mDuration;
    }

    // What the pass reads each frame comes first.
    double mStart = 0, mEnd = 0;
    double mDuration = 0;
    // Null for plain value tweens. The object tells the manager when it goes (see forgetTarget), so
    // the pointer never dangles; until then its destroyed flag says whether the tween still runs.
    GameObject* mTarget = nullptr;
    TweenKind mKind = TweenKind::Value;
    Ease mEase = Ease::QuadOut;
    bool mBegun = false;
    bool mCancelled = false;
    bool mFinished = false;
    bool mHeld = false;
    double mHeldSince = 0;
    Vec3 mFrom{}, mTo{};
    double mCreated = 0;
    double mDelay = 0;
    uint64_t mId = 0;
    TweenManager* mManager = nullptr;  // told when the tween's next event moves
    Color mFromColor{}, mToColor{};
    float mFromValue = 0, mToValue = 0;
    std::string mProperty;
    std::function<void(float)> mValueSink;  // Value tweens
    std::function<void(float)> mOnUpdate;
    std::function<void()> mOnComplete;
};

class TweenManager {
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Applies every tween at `now`: tweens whose delay has passed take their start values (on the
    // first frame they run), are set to their value at `now`, and those that reached their end are
    // set to the end value, complete and are removed. Tweens added by callbacks run in the same pass.
    void update(double now);
    // Earliest start or end among the running tweens. Kept from the last pass (and the tweens added
    // since), so asking costs nothing unless a tween was cancelled or delayed since.
    std::optional<double> nextEventTime() const;
    std::size_t count() const { return mTweens.size(); }
    std::size_t countOn(const GameObject& target) const;
    // Cancels every tween on the object (without completion callbacks).
    void cancelAll(const GameObject& target);
    // Cancels one tween by id (no effect once it has ended).
    void cancel(uint64_t id);
    bool isRunning(uint64_t id) const;
    // True when some tween is moving at `now`: its delay has passed and it has not ended. A backend
    // draws frames while this holds and may sleep otherwise (a delayed tween's start is a due event).
    bool anyMoving(double now) const;
    // Ends every tween at once (without callbacks).
    void clear();
    // The object's memory is about to go: its tweens end (they had already stopped when it was
    // destroyed) and forget it, so nothing reads it later.
    void forgetTarget(const GameObject& target);
    // Some hold began or ended: tweens on newly held objects stop, those on objects no longer held go
    // on later by the time they stood still. `anyHeld`: some object is held.
    void holdsChanged(double now, bool anyHeld);

private:
    friend class Tween;
    friend class TweenBuilder;
    // A fresh tween in a free slot, added at the end of the running order.
    Tween& create(TweenKind kind, double seconds, GameObject* target, double now);
    // A new block of free slots; out of line, so that making a tween in a free slot stays short.
    [[gnu::noinline]] void addSlots();
    void begin(Tween& t);
    void forgetNextEvent() { mNextEventKnown = false; }
    void apply(Tween& t, float progress);
    static bool targetGone(const Tween& t);
    // Gives an ended tween's slot back (its callbacks and their captures go now).
    void release(Tween& t);

    // Running tweens in creation order. They live in fixed slots, so a reference the builder handed
    // out stays valid while later tweens are added (also from callbacks during a pass).
    std::vector<Tween*> mTweens;
    static constexpr std::size_t SLOTS_PER_BLOCK = 64;
    std::vector<std::unique_ptr<Tween[]>> mBlocks;
    std::vector<Tween*> mFree;  // slots of ended tweens, reused before a new block is made
    uint64_t mNextId = 1;
    // The earliest start or end among the running tweens, while mNextEventKnown holds.
    mutable std::optional<double> mNextEvent;
    mutable bool mNextEventKnown = true;
    bool mAnyHeld = false;
};

inline Tween& Tween::delay(double seconds) {
    mDelay = seconds < 0 ? 0 : seconds;
    placeInTime();
    if (mManager) mManager->forgetNextEvent();
    return *this;
}

inline void Tween::cancel() {
    mCancelled = true;
    if (mManager) mManager->forgetNextEvent();
}

// Builds tweens on one object (or none, for plain value tweens).
class TweenBuilder {
public:
    TweenBuilder(TweenManager& manager, double now, GameObject* target)
        : mManager(manager), mNow(now), mTarget(target) {}

    Tween& moveTo(Vec3 world, double seconds);
    Tween& moveLocalTo(Vec3 local, double seconds);
    // To world Euler angles in degrees, each axis along the shorter way round.
    Tween& rotateTo(Vec3 worldEuler, double seconds);
    Tween& rotateLocalTo(Vec3 localEuler, double seconds);
    Tween& scaleTo(Vec3 scale, double seconds);
    // A named float or colour property of one of the object's components.
    Tween& floatTo(const std::string& property, float to, double seconds);
    Tween& colorTo(const std::string& property, Color to, double seconds);
    // A plain value from `from` to `to`, handed to `sink` every frame.
    Tween& value(float from, float to, double seconds, std::function<void(float)> sink);

private:
    Tween& make(TweenKind kind, double seconds);
    Tween& make(TweenKind kind, double seconds, Vec3 to);
    TweenManager& mManager;
    double mNow;
    GameObject* mTarget;
};

// Tweens on `target` in the current world.
TweenBuilder tween(GameObject& target);
// Plain value tweens in the current world.
TweenBuilder tween();

// Shortest signed difference from a to b in degrees, in (-180, 180].
float shortestAngleDelta(float from, float to);

}  // namespace engine
