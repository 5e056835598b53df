#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/alive.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/time/clock.h"

namespace engine {

float shortestAngleDelta(float from, float to) {
    // fmod gives a difference already inside (-360, 360) back as it is: only larger ones divide.
    float d = to - from;
    // From 350 to 10 the difference is -340, which the last step turns into +20. From 180 to 0 it
    // is -180, which becomes +180, so a half turn has one form.
    if (!(d > -360.0f && d < 360.0f)) d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

Tween& TweenManager::create(TweenKind kind, double seconds, GameObject* target, double now) {
    if (mFree.empty()) addSlots();
    Tween& t = *mFree.back();
    mFree.pop_back();
    // Every field a tween reads before its own builder or begin() sets it, as a new tween has it;
    // the callbacks and the property name were emptied when the slot was given back. The builder
    // sets the target value of its kind and begin() the start value before the first apply; only a
    // property's start value stays unset when begin() does not find the property (one added later
    // starts from the default).
    t.mDuration = seconds > 0 ? seconds : 0;
    t.mTarget = target;
    t.mKind = kind;
    t.mEase = Ease::QuadOut;
    t.mBegun = t.mCancelled = t.mFinished = false;
    t.mHeld = mAnyHeld && target && target->isHeld();
    t.mHeldSince = now;
    t.mCreated = now;
    t.mDelay = 0;
    t.placeInTime();
    t.mId = mNextId++;
    t.mManager = this;
    if (kind == TweenKind::Float)
        t.mFromValue = 0;
    else if (kind == TweenKind::Color)
        t.mFromColor = Color{};
    if (target) target->mTweened = true;
    if (mNextEventKnown && (!mNextEvent || now < *mNextEvent)) mNextEvent = now;  // its start (no delay yet)
    mTweens.push_back(&t);
    return t;
}

void TweenManager::addSlots() {
    auto block = std::make_unique<Tween[]>(SLOTS_PER_BLOCK);
    // Handed out from the block's start: the free list is taken from its back.
    for (std::size_t i = SLOTS_PER_BLOCK; i-- > 0;) mFree.push_back(&block[i]);
    mBlocks.push_back(std::move(block));
}

void TweenManager::release(Tween& t) {
    if (!t.mProperty.empty()) t.mProperty.clear();
    if (t.mValueSink) t.mValueSink = nullptr;
    if (t.mOnUpdate) t.mOnUpdate = nullptr;
    if (t.mOnComplete) t.mOnComplete = nullptr;
    t.mManager = nullptr;
    mFree.push_back(&t);
}

void TweenManager::clear() {
    // Taken out first: a callback's captures that go here may not reach back into the list.
    std::vector<Tween*> running;
    running.swap(mTweens);
    for (Tween* t : running) release(*t);
    forgetNextEvent();
}

void TweenManager::forgetTarget(const GameObject& target) {
    for (Tween* t : mTweens)
        if (t->mTarget == &target) {
            t->mTarget = nullptr;
            t->mCancelled = true;
        }
}

void TweenManager::holdsChanged(double now, bool anyHeld) {
    mAnyHeld = anyHeld;
    for (Tween* t : mTweens) {
        const bool held = anyHeld && t->mTarget && t->mTarget->isHeld();
        if (held == t->mHeld) continue;
        t->mHeld = held;
        if (held) {
            t->mHeldSince = now;
        } else {
            t->mCreated += now - t->mHeldSince;
            t->placeInTime();
        }
    }
    forgetNextEvent();
}

bool TweenManager::targetGone(const Tween& t) {
    return t.mTarget && t.mTarget->isDestroyed();
}

std::size_t TweenManager::countOn(const GameObject& target) const {
    return static_cast<std::size_t>(std::count_if(mTweens.begin(), mTweens.end(), [&](const Tween* t) {
        return t->mTarget == &target && !t->ended() && !targetGone(*t);
    }));
}

void TweenManager::cancelAll(const GameObject& target) {
    for (Tween* t : mTweens)
        if (t->mTarget == &target) t->cancel();
}

void TweenManager::cancel(uint64_t id) {
    for (Tween* t : mTweens)
        if (t->mId == id) t->cancel();
}

bool TweenManager::isRunning(uint64_t id) const {
    for (const Tween* t : mTweens)
        if (t->mId == id) return !t->ended() && !targetGone(*t);
    return false;
}

bool TweenManager::anyMoving(double now) const {
    return std::any_of(mTweens.begin(), mTweens.end(), [&](const Tween* t) {
        return !t->ended() && !t->mHeld && !targetGone(*t) && isDue(t->startTime(), now);
    });
}

namespace {

// The equivalent of `to` nearest to `from` on each axis, so a turn takes the shorter way.
Vec3 nearestAngles(Vec3 from, Vec3 to) {
    // From 350 to 10 the target becomes 370, so the lerp climbs 20 degrees and does not run back
    // through 340.
    return {from.x + shortestAngleDelta(from.x, to.x), from.y + shortestAngleDelta(from.y, to.y),
            from.z + shortestAngleDelta(from.z, to.z)};
}

// Logs a tween of a property that no component of the target has (it then changes nothing).
template <class Find>
void warnUnlessProperty(const GameObject* target, const std::string& property, const char* kind, Find find) {
    if (target)
        for (const auto& c : target->components())
            if (find(*c)) return;
    logWarn("tween: " + (target ? target->name() : std::string("?")) + " has no " + kind + " \"" + property +
            "\"");
}

}  // namespace

// Takes the start value from the target when the tween begins (after its delay).
void TweenManager::begin(Tween& t) {
    // Reading the start this late lets a delayed tween set off from wherever the object has got to
    // by then. Each kind but Value reads the target here, so it needs one.
    t.mBegun = true;
    GameObject* o = t.mTarget;
    switch (t.mKind) {
        case TweenKind::Position:
            t.mFrom = o->worldPosition();
            break;
        case TweenKind::LocalPosition:
            t.mFrom = o->localPosition();
            break;
        case TweenKind::Rotation:
            t.mFrom = o->worldEuler();
            t.mTo = nearestAngles(t.mFrom, t.mTo);
            break;
        case TweenKind::LocalRotation:
            t.mFrom = o->localEuler();
            t.mTo = nearestAngles(t.mFrom, t.mTo);
            break;
        case TweenKind::Scale:
            t.mFrom = o->localScale();
            break;
        case TweenKind::Float:
            // The first component with the property gives the start value, while apply writes to
            // each component that has it. With no match the start stays 0.
            for (const auto& c : o->components())
                if (auto* p = c->findFloatProperty(t.mProperty)) {
                    t.mFromValue = p->get();
                    break;
                }
            break;
        case TweenKind::Color:
            for (const auto& c : o->components())
                if (auto* p = c->findColorProperty(t.mProperty)) {
                    t.mFromColor = p->get();
                    break;
                }
            break;
        case TweenKind::Value:
            break;
    }
}

void TweenManager::apply(Tween& t, float progress) {
    // k is the eased progress. At progress 1 the cases for positions, scale, floats and colours
    // use the target value itself, so the end does not hang on lerp's rounding.
    float k = applyEase(t.mEase, progress);
    GameObject* o = t.mTarget;
    switch (t.mKind) {
        case TweenKind::Position:
            o->setWorldPosition(progress >= 1 ? t.mTo : lerp(t.mFrom, t.mTo, k));
            break;
        case TweenKind::LocalPosition:
            o->setLocalPosition(progress >= 1 ? t.mTo : lerp(t.mFrom, t.mTo, k));
            break;
        // Here mTo may lie outside one turn, such as 370 after nearestAngles, so even the final
        // angles pass through normalizeDegrees.
        case TweenKind::Rotation: {
            Vec3 e = lerp(t.mFrom, t.mTo, k);
            o->setWorldEuler({normalizeDegrees(e.x), normalizeDegrees(e.y), normalizeDegrees(e.z)});
            break;
        }
        case TweenKind::LocalRotation: {
            Vec3 e = lerp(t.mFrom, t.mTo, k);
            o->setLocalEuler({normalizeDegrees(e.x), normalizeDegrees(e.y), normalizeDegrees(e.z)});
            break;
        }
        case TweenKind::Scale:
            o->setLocalScale(progress >= 1 ? t.mTo : lerp(t.mFrom, t.mTo, k));
            break;
        case TweenKind::Float: {
            float v = progress >= 1 ? t.mToValue : lerp(t.mFromValue, t.mToValue, k);
            for (const auto& c : o->components())
                if (auto* p = c->findFloatProperty(t.mProperty)) p->set(v);
            break;
        }
        case TweenKind::Color: {
            Color v = progress >= 1 ? t.mToColor : lerp(t.mFromColor, t.mToColor, k);
            for (const auto& c : o->components())
                if (auto* p = c->findColorProperty(t.mProperty)) p->set(v);
            break;
        }
        case TweenKind::Value:
            if (t.mValueSink) t.mValueSink(progress >= 1 ? t.mToValue : lerp(t.mFromValue, t.mToValue, k));
            break;
    }
}

void TweenManager::update(double now) {
    bool anyEnded = false;
    // The next event is gathered on the way: each tween still running after its turn adds its start
    // (not begun) or end. A cancel or delay during the pass (of a tween already passed) forgets it.
    bool anyNext = false;
    double next = 0;
    mNextEventKnown = true;
    auto note = [&](double e) {
        if (!anyNext || e < next) next = e;
        anyNext = true;
    };
    // By index: callbacks may add tweens, which then run in this same pass. Tweens sit in fixed
    // slots, so `t` stays valid when the list grows. The length is read again after anything that
    // runs code of the game (start values of properties, applying a property or value, callbacks);
    // moving an object runs none.
    std::size_t count = mTweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* t = mTweens[i];
        if (t->ended()) {
            anyEnded = true;
            continue;
        }
        if (targetGone(*t)) {
            t->mCancelled = true;
            anyEnded = true;
            continue;
        }
        if (t->mHeld) continue;  // stands still: no event of its own until the hold ends
        const double start = t->mStart;
        if (!isDue(start, now)) {
            note(start);
            continue;
        }
        if (!t->mBegun) {
            begin(*t);
            count = mTweens.size();
        }
        const double end = t->mEnd;
        bool ended = isDue(end, now);
        float progress = ended || t->mDuration <= 0 ? 1.0f : static_cast<float>((now - start) / t->mDuration);
        progress = std::clamp(progress, 0.0f, 1.0f);
        if (t->mKind == TweenKind::Position) {
            // Nearly every tween moves a card: set in place, without the general call.
            t->mTarget->setWorldPosition(
                progress >= 1 ? t->mTo : lerp(t->mFrom, t->mTo, applyEase(t->mEase, progress)));
        } else {
            apply(*t, progress);
            count = mTweens.size();
        }
        if (t->mOnUpdate) {
            // Moved out while it runs: the callback may replace the tween's own callback.
            auto fn = std::move(t->mOnUpdate);
            fn(progress);
            if (!t->mOnUpdate) t->mOnUpdate = std::move(fn);
            count = mTweens.size();
        }
        if (ended && !t->mCancelled) {
            t->mFinished = true;
            if (t->mOnComplete) {
                auto fn = std::move(t->mOnComplete);
                fn();
                count = mTweens.size();
            }
        }
        if (t->ended())
            anyEnded = true;
        else
            note(end);  // a delay its callback set since forgot the gathered event
    }
    mNextEvent = anyNext ? std::optional<double>(next) : std::nullopt;
    if (!anyEnded) return;
    // Ended tweens give their slots back; the others close up in their order. Those before the first
    // ended one stay where they are.
    const std::size_t n = mTweens.size();
    std::size_t kept = 0;
    while (kept < n && !mTweens[kept]->ended()) ++kept;
    for (std::size_t i = kept; i < n; ++i) {
        Tween* t = mTweens[i];
        if (t->ended())
            release(*t);
        else
            mTweens[kept++] = t;
    }
    mTweens.resize(kept);
}

std::optional<double> TweenManager::nextEventTime() const {
    if (mNextEventKnown) return mNextEvent;
    std::optional<double> best;
    for (const Tween* t : mTweens) {
        if (t->ended() || t->mHeld) continue;
        double e = t->mBegun ? t->endTime() : t->startTime();
        if (!best || e < *best) best = e;
    }
    mNextEvent = best;
    mNextEventKnown = true;
    return best;
}

Tween& TweenBuilder::make(TweenKind kind, double seconds, Vec3 to) {
    Tween& t = make(kind, seconds);
    t.mTo = to;
    return t;
}

Tween& TweenBuilder::make(TweenKind kind, double seconds) {
    return mManager.create(kind, seconds, mTarget, mNow);
}

Tween& TweenBuilder::moveTo(Vec3 world, double seconds) {
    return make(TweenKind::Position, seconds, world);
}

Tween& TweenBuilder::moveLocalTo(Vec3 local, double seconds) {
    return make(TweenKind::LocalPosition, seconds, local);
}

Tween& TweenBuilder::rotateTo(Vec3 worldEuler, double seconds) {
    return make(TweenKind::Rotation, seconds, worldEuler);
}

Tween& TweenBuilder::rotateLocalTo(Vec3 localEuler, double seconds) {
    return make(TweenKind::LocalRotation, seconds, localEuler);
}

Tween& TweenBuilder::scaleTo(Vec3 scale, double seconds) {
    return make(TweenKind::Scale, seconds, scale);
}

Tween& TweenBuilder::floatTo(const std::string& property, float to, double seconds) {
    Tween& t = make(TweenKind::Float, seconds);
    t.mProperty = property;
    t.mToValue = to;
    // Checks the components present now and only logs. begin and apply search anew, so a component
    // added during the delay is still used.
    warnUnlessProperty(mTarget, property, "float",
                       [&](const Component& c) { return c.findFloatProperty(property); });
    return t;
}

Tween& TweenBuilder::colorTo(const std::string& property, Color to, double seconds) {
    Tween& t = make(TweenKind::Color, seconds);
    t.mProperty = property;
    t.mToColor = to;
    warnUnlessProperty(mTarget, property, "colour",
                       [&](const Component& c) { return c.findColorProperty(property); });
    return t;
}

// Needs no object, but a builder made for one still ties the tween to it: once the object has
// gone, sink is not called again.
Tween& TweenBuilder::value(float from, float to, double seconds, std::function<void(float)> sink) {
    Tween& t = make(TweenKind::Value, seconds);
    t.mFromValue = from;
    t.mToValue = to;
    t.mValueSink = std::move(sink);
    return t;
}

TweenBuilder tween(GameObject& target) {
    World& w = target.world();
    // The builder keeps this time, so tweens made from it later still count their start from here.
    return TweenBuilder(w.tweens(), w.now(), &target);
}

TweenBuilder tween() {
    World& w = currentWorld();
    return TweenBuilder(w.tweens(), w.now(), nullptr);
}

}  // namespace engine
