#pragma once
// The live scene and the frame loop. One World is current at a time (the process-wide scene, as the
// game sees it); tests make their own. A frame runs, in order:
//   1. the clock moves to the frame's time;
//   2. start() of components that have not started;
//   3. input: pointer events go to the widgets, the back key is latched for the frame;
//   4. update() of every enabled component on an active object;
//   5. delayed calls and routine wake-ups that are due;
//   6. tweens;
//   7. the end of the frame: a requested scene load, then destroyed objects are released.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/random/random.h"
#include "engine/time/clock.h"
#include "engine/time/scheduler.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/pointer_router.h"

namespace engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Destroys the object and its children: effective at once, memory released at frame end.
    void destroy(GameObject& object);
    // The first live object active in the hierarchy with exactly this name, or null.
    GameObject* find(const std::string& name) const;
    GameObject* findIncludingInactive(const std::string& name) const;
    // Live objects in creation order (destroyed ones excluded).
    std::vector<GameObject*> objects() const;
    std::vector<GameObject*> rootObjects() const;
    std::size_t objectCount() const;

    // Runs one frame at `time` (seconds of engine time; never earlier than now).
    void runFrame(double time);
    // The earliest time something is due: a delayed call, a routine wake-up, a next-frame wait, a tween
    // start or end, a pending start() or scene load. nullopt when nothing is pending.
    std::optional<double> nextEventTime() const;
    // True when the next frame has work regardless of time (starts, scene load, next-frame waits).
    bool hasNextFrameWork() const;

    // The scene played again from its beginning (the simulator's next game on the same table): every
    // routine, delayed call and tween ends, the clock goes back to a new world's time 0 and frame 0,
    // and every component's start() runs again as a new one's would: on the next frame, before the
    // updates, in creation order (on an inactive object, once it is activated). What start() does
    // not set again is the scene's own to put back. Not during a frame (does nothing then).
    void restartScene();

    // Holds an object and everything under it: its components' delayed calls and routine waits and
    // the tweens on it stand still on the engine clock, keeping the time they had left, and go on
    // from there when it is let go (a hold on pause, while the rest of the scene runs). Updates and
    // input still reach it; what it schedules while held waits too. No effect when already so.
    void hold(GameObject& object);
    void letGo(GameObject& object);
    bool anyHeld() const { return mHeldObjects > 0; }

    void setApplicationPaused(bool paused);
    bool applicationPaused() const { return mPaused; }

    Clock& clock() { return mClock; }
    const Clock& clock() const { return mClock; }
    double now() const { return mClock.now(); }
    Scheduler& scheduler() { return mScheduler; }
    TweenManager& tweens() { return mTweens; }
    Input& input() { return mInput; }
    SceneManager& scenes() { return mScenes; }
    // The world's one generator: every random draw of what plays in it (the game's shuffles, card
    // orders, names, bots, the simulated services) comes from here, so one seed replays the world.
    // Whoever makes the world seeds it (Random::DEFAULT_SEED until then).
    Random& random() { return mRandom; }

    // Singleton registry by type (see Singleton<T>).
    Component* singleton(std::type_index type) const;
    void setSingleton(std::type_index type, Component* instance);
    // Changes whenever the registry does and is never the same in two worlds: a lookup kept from a
    // world with the same number is still its answer.
    std::uint64_t singletonGeneration() const { return mSingletonGeneration; }

    // Keeps a stopped routine's frame until the end of the frame (it may be the one running).
    void buryRoutine(Routine routine) { mBuried.push_back(std::move(routine)); }

    // Routes this frame's pointer events to the widgets.
    PointerRouter& pointers() { return mPointers; }

private:
    friend class Component;
    friend class GameObject;
    friend class SceneManager;
    void awakeComponent(Component& c);
    void queueStart(Component& c);
    // Something that decides whether a waiting component may start has changed: an enable, an
    // activation, a new component in the start queue.
    void startStateChanged() { mStartsMayChange = true; }
    void releaseDestroyed();
    void holdsChanged();
    void destroyNonPersistent();

    Clock mClock;
    Scheduler mScheduler;
    TweenManager mTweens;
    Input mInput;
    SceneManager mScenes;
    PointerRouter mPointers;
    Random mRandom;
    std::vector<std::unique_ptr<GameObject>> mObjects;
    std::vector<Routine> mBuried;
    std::vector<Component*> mPendingStart;  // awake, not yet started
    std::vector<Component*> mStartBatch;    // the starts running now
    std::vector<Component*> mUpdaters;      // awake and wanting update()
    std::unordered_map<std::type_index, WeakRef<Component>> mSingletons;
    std::uint64_t mSingletonGeneration;
    // False while nothing has changed since the start pass left only components that must wait: the
    // pass would then start none of them and keep the queue as it is, so it is skipped.
    bool mStartsMayChange = true;
    bool mPaused = false;
    int mHeldObjects = 0;
    bool mHasDestroyed = false;
    bool mInFrame = false;
    World* mPreviousCurrent = nullptr;
};

// The current world. Creating a World makes it current; destroying it restores the previous one.
// A world is also current while it runs a frame, so several worlds (devices of one simulated room)
// can take turns in one process.
World& currentWorld();
World* currentWorldOrNull();

// Makes `world` current for the scope's lifetime, then restores the one that was.
class CurrentWorldScope {
public:
    explicit CurrentWorldScope(World& world);
    ~CurrentWorldScope();
    CurrentWorldScope(const CurrentWorldScope&) = delete;
    CurrentWorldScope& operator=(const CurrentWorldScope&) = delete;

private:
    World* mPrevious;
};

}  // namespace engine
