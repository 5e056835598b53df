#include "engine/core/world.h"

#include <algorithm>
#include <atomic>

#include "engine/log/log.h"

namespace engine {

namespace {
World* gCurrent = nullptr;
}

World& currentWorld() {
    if (!gCurrent) {
        logError("No world is current; creating one");
        static World fallback;
    }
    return *gCurrent;
}

World* currentWorldOrNull() {
    return gCurrent;
}

CurrentWorldScope::CurrentWorldScope(World& world) : mPrevious(gCurrent) {
    gCurrent = &world;
}

CurrentWorldScope::~CurrentWorldScope() {
    gCurrent = mPrevious;
}

namespace {
// Registry numbers of every world of the process (see singletonGeneration).
std::atomic<std::uint64_t> gSingletonGenerations{0};
}  // namespace

World::World() : mScenes(*this), mSingletonGeneration(++gSingletonGenerations), mPreviousCurrent(gCurrent) {
    gCurrent = this;
    mScheduler.setHoldTest([](const Component* c) { return c->mGameObject && c->mGameObject->isHeld(); },
                           &mClock);
}

World::~World() {
    // Tear down as a scene end would: every object gets its destroy calls, then memory goes. The
    // world is current meanwhile, so components that look up services find their own.
    World* before = gCurrent;
    gCurrent = this;
    for (auto& o : mObjects)
        if (!o->mParent) o->markDestroyed();
    mScheduler.clear();
    mTweens.clear();
    mBuried.clear();
    mPendingStart.clear();
    mUpdaters.clear();
    mObjects.clear();
    gCurrent = before == this ? mPreviousCurrent : before;
}

GameObject& World::createObject(std::string name, GameObject* parent) {
    mObjects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *mObjects.back();
    if (parent) o.setParent(parent);
    return o;
}

void World::destroy(GameObject& object) {
    if (object.mDestroyed) return;
    object.markDestroyed();
    object.detachFromParent();
    mHasDestroyed = true;
}

GameObject* World::find(const std::string& name) const {
    for (const auto& o : mObjects)
        if (o->mName == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* World::findIncludingInactive(const std::string& name) const {
    for (const auto& o : mObjects)
        if (o->mName == name && !o->mDestroyed) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::objects() const {
    std::vector<GameObject*> out;
    out.reserve(mObjects.size());
    for (const auto& o : mObjects)
        if (!o->mDestroyed) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> World::rootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : mObjects)
        if (!o->mDestroyed && !o->mParent) out.push_back(o.get());
    return out;
}

std::size_t World::objectCount() const {
    return static_cast<std::size_t>(
        std::count_if(mObjects.begin(), mObjects.end(), [](const auto& o) { return !o->mDestroyed; }));
}

void World::queueStart(Component& c) {
    mStartsMayChange = true;
    if (!c.mStarted && !c.mDestroyed) mPendingStart.push_back(&c);
}

void World::awakeComponent(Component& c) {
    if (c.mAwoken || c.mDestroyed) return;
    mStartsMayChange = true;
    c.mAwoken = true;
    mPendingStart.push_back(&c);
    if (c.mWantsUpdate) mUpdaters.push_back(&c);
    // A disabled component still wakes when its object is active, but is not enabled.
    c.awake();
    if (!c.mDestroyed && c.mEnabled && !c.mEnabledCalled && c.mGameObject->activeInHierarchy()) {
        c.mEnabledCalled = true;
        c.onEnable();
    }
}

void World::runFrame(double time) {
    CurrentWorldScope current(*this);
    mInFrame = true;
    mClock.advanceTo(time);

    // Starts: every awake component that is enabled on an active object; the others wait. Components
    // woken by these start() calls start on the next frame.
    if (!mPendingStart.empty() && mStartsMayChange) {
        mStartsMayChange = false;  // what the starts below change sets it again
        // The batch reuses its storage: components that wait here come back every frame.
        std::vector<Component*>& pending = mStartBatch;
        pending.swap(mPendingStart);
        for (Component* c : pending) {
            if (c->mDestroyed || c->mStarted) continue;
            if (!c->isActiveAndEnabled()) {
                // Waits here only while merely disabled; one on an inactive object is queued again
                // when the object is activated.
                if (c->mGameObject->activeInHierarchy()) mPendingStart.push_back(c);
                continue;
            }
            c->mStarted = true;
            c->start();
        }
        pending.clear();
    }

    mInput.beginFrame();
    mPointers.route(*this);

    // Updates; components woken during this pass wait for the next frame.
    const std::size_t count = mUpdaters.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = mUpdaters[i];
        if (c->mStarted && c->mEnabled && !c->mDestroyed && c->mGameObject->activeInHierarchy()) c->update();
    }

    mScheduler.runDue(mClock.now());
    mTweens.update(mClock.now());

    mScenes.runPendingLoad();
    mBuried.clear();
    if (mHasDestroyed) releaseDestroyed();
    mInFrame = false;
}

bool World::hasNextFrameWork() const {
    if (mScheduler.hasNextFrameWork() || mScenes.loadPending() || mInput.hasQueued()) return true;
    if (mStartsMayChange)
        for (const Component* c : mPendingStart)
            if (!c->mStarted && c->isActiveAndEnabled()) return true;
    return false;
}

std::optional<double> World::nextEventTime() const {
    std::optional<double> best = mScheduler.nextDue(mClock.now());
    if (auto t = mTweens.nextEventTime(); t && (!best || *t < *best)) best = t;
    if (hasNextFrameWork()) best = mClock.now();
    return best;
}

void World::restartScene() {
    if (mInFrame) return;
    mPendingStart.clear();
    for (std::size_t i = 0; i < mObjects.size(); ++i) {
        GameObject* o = mObjects[i].get();
        if (o->mDestroyed) continue;
        for (std::size_t j = 0; j < o->mComponents.size(); ++j) {
            Component& c = *o->mComponents[j];
            if (c.mDestroyed) continue;
            c.killRoutines();
            c.mStarted = false;
            if (c.mAwoken) queueStart(c);
        }
    }
    mBuried.clear();  // no routine is running: the stopped ones can go now
    mScheduler.clear();
    mTweens.clear();
    mClock = Clock{};
}

void World::hold(GameObject& object) {
    if (object.mHeld || object.mDestroyed) return;
    object.mHeld = true;
    ++mHeldObjects;
    holdsChanged();
}

void World::letGo(GameObject& object) {
    if (!object.mHeld) return;
    object.mHeld = false;
    --mHeldObjects;
    holdsChanged();
}

void World::holdsChanged() {
    mScheduler.holdsChanged(anyHeld());
    mTweens.holdsChanged(now(), anyHeld());
}

void World::setApplicationPaused(bool paused) {
    if (mPaused == paused) return;
    mPaused = paused;
    for (std::size_t i = 0; i < mObjects.size(); ++i) {
        GameObject* o = mObjects[i].get();
        if (o->mDestroyed) continue;
        for (std::size_t j = 0; j < o->mComponents.size(); ++j) {
            Component& c = *o->mComponents[j];
            if (!c.mDestroyed && c.mAwoken) c.onApplicationPause(paused);
        }
    }
}

Component* World::singleton(std::type_index type) const {
    auto it = mSingletons.find(type);
    return it == mSingletons.end() ? nullptr : it->second.get();
}

void World::setSingleton(std::type_index type, Component* instance) {
    mSingletonGeneration = ++gSingletonGenerations;
    if (instance)
        mSingletons[type] = WeakRef<Component>(instance, instance->aliveWatch());
    else
        mSingletons.erase(type);
}

void World::destroyNonPersistent() {
    for (std::size_t i = 0; i < mObjects.size(); ++i) {
        GameObject* o = mObjects[i].get();
        if (!o->mDestroyed && !o->mParent && !o->mPersistent) destroy(*o);
    }
}

void World::releaseDestroyed() {
    mHasDestroyed = false;
    auto gone = [](const Component* c) { return c->mDestroyed; };
    std::erase_if(mPendingStart, gone);
    std::erase_if(mUpdaters, gone);
    // Components destroyed on live objects go first, then whole objects.
    for (auto& o : mObjects) {
        if (o->mDestroyed) continue;
        std::erase_if(o->mComponents, [](const std::unique_ptr<Component>& c) { return c->mDestroyed; });
        o->forgetKnownComponents();
    }
    std::erase_if(mObjects, [](const std::unique_ptr<GameObject>& o) { return o->mDestroyed; });
}

}  // namespace engine
