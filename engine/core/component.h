#pragma once
// Behaviour attached to a GameObject. The frame loop calls awake when the component is added, start
// before its first update, update once a frame while it is enabled on an active object, onEnable and
// onDisable when that changes, onDestroy once, and onApplicationPause when the app is paused or resumed.
//
// A component gets its time only from the engine: delayed calls by name (invoke), routines and
// tweens started through it belong to it and end with it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/alive.h"
#include "engine/core/vec.h"
#include "engine/time/routine.h"

namespace engine {

class GameObject;
class World;
struct PointerEvent;

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}

    // Pointer events from the UI, delivered to every component of the object under the pointer.
    virtual void onPointerPress(bool /*isPressed*/, const PointerEvent&) {}
    virtual void onPointerDrag(Vec2 /*deltaPixels*/, const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}

    GameObject& gameObject() const { return *mGameObject; }
    // The object's world, kept at attachment (an object never changes worlds): frame code asks often.
    World& world() const { return *mWorld; }

    bool enabled() const { return mEnabled; }
    void setEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Registers an operation callable by name: by sendMessage and by invoke.
    template <class C>
    void named(std::string name, void (C::*method)()) {
        C* self = static_cast<C*>(this);
        named(std::move(name), std::function<void()>([self, method] { (self->*method)(); }));
    }
    void named(std::string name, std::function<void()> fn);
    // Runs the operation registered under `name`; false when there is none.
    bool callNamed(const std::string& name);
    bool hasNamed(const std::string& name) const { return findNamed(name) != nullptr; }

    // Delayed calls by name: the named operation runs after `seconds` of engine time (logged and
    // skipped when no operation has that name). Cancelled by name; they die with the component.
    void invoke(const std::string& name, double seconds);
    void invokeRepeating(const std::string& name, double seconds, double interval);
    void cancelInvoke(const std::string& name);
    void cancelInvoke();  // all of this component's delayed calls
    bool isInvoking(const std::string& name) const;
    bool isInvoking() const;

    // A delayed callback owned by this component.
    void after(double seconds, std::function<void()> fn);

    // Starts a routine owned by this component; it runs now up to its first wait. Routines stop when
    // the component is destroyed or its object deactivated, or by stopRoutine/stopAllRoutines.
    // Returns an id for stopRoutine.
    int startRoutine(Routine routine);
    void stopRoutine(int id);
    void stopAllRoutines();
    std::size_t runningRoutines() const;

    // Named float and colour properties that tweens can drive ("alpha", "fillAmount", "color").
    void floatProperty(std::string name, std::function<float()> get, std::function<void(float)> set);
    void colorProperty(std::string name, std::function<Color()> get, std::function<void(Color)> set);
    struct FloatProp {
        std::function<float()> get;
        std::function<void(float)> set;
    };
    struct ColorProp {
        std::function<Color()> get;
        std::function<void(Color)> set;
    };
    const FloatProp* findFloatProperty(const std::string& name) const;
    const ColorProp* findColorProperty(const std::string& name) const;

    std::weak_ptr<bool> aliveWatch() const { return mAlive.watch(); }

protected:
    // A component whose update() does nothing says so in its constructor; the frame loop then
    // skips it (a table holds hundreds of sprites and labels).
    void setReceivesUpdates(bool receives) { mWantsUpdate = receives; }

private:
    friend class GameObject;
    friend class World;

    struct RunningRoutine {
        int id;
        std::shared_ptr<bool> token;
        Routine routine;
    };
    void killRoutines();
    void pruneRoutines();

    // A named operation. Entries and their functions stay where they are while the table grows, so
    // one can run while others are added; a function replaced while it runs is kept until it returns.
    struct NamedOp {
        std::string name;
        std::unique_ptr<std::function<void()>> fn;
        int running = 0;
        std::vector<std::unique_ptr<std::function<void()>>> replaced;
    };
    NamedOp* findNamed(const std::string& name) const;
    bool runNamed(NamedOp& op);
    // Small tables sorted by name: a component has a handful of entries, looked up often.
    template <class V>
    using NameTable = std::vector<std::pair<std::string, V>>;

    GameObject* mGameObject = nullptr;
    World* mWorld = nullptr;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mStarted = false;
    bool mEnabledCalled = false;  // onEnable has run since the last onDisable
    bool mDestroyed = false;
    bool mWantsUpdate = true;
    AliveToken mAlive;
    std::vector<std::unique_ptr<NamedOp>> mNamed;  // sorted by name
    NameTable<FloatProp> mFloatProps;
    NameTable<ColorProp> mColorProps;
    std::vector<RunningRoutine> mRoutines;
    int mNextRoutineId = 1;
};

}  // namespace engine
