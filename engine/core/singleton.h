#pragma once
// The singleton rule for long-lived services: Instance() returns the live instance, creating an
// object for it on demand (persistent across scenes); a later duplicate destroys its own object at
// once when it wakes. A service that belongs to one scene declares
// `static constexpr bool PERSISTENT = false;`: its on-demand object then goes with the scene, and
// the scene's next visit registers a fresh instance.
//
//     class CardManager : public Singleton<CardManager> {
//     public:
//         static constexpr const char* OBJECT_NAME = "CardManager";
//     protected:
//         void singletonAwake() override { ... }
//     };

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

template <class T>
class Singleton : public Component {
public:
    static T* Instance() {
        World& w = currentWorld();
        if (T* t = existing()) return t;
        GameObject& o = w.createObject(objectName());
        o.setPersistent(persistent());
        return &o.addComponent<T>();
    }
    // The live instance, or null; never creates one. The registry's answer is kept (per thread)
    // until the current world or its registry changes: the game asks in its per-card loops.
    static T* existing() {
        World* w = currentWorldOrNull();
        if (!w) return nullptr;
        thread_local Lookup last;
        if (last.world != w || last.generation != w->singletonGeneration()) {
            Component* found = w->singleton(std::type_index(typeid(T)));
            last = {w, w->singletonGeneration(), found, found ? found->aliveWatch().lock() : nullptr};
        }
        return last.instance && *last.alive ? static_cast<T*>(last.instance) : nullptr;
    }

    void awake() final {
        World& w = world();
        Component* current = w.singleton(std::type_index(typeid(T)));
        if (current && current != this) {
            w.destroy(gameObject());
            return;
        }
        w.setSingleton(std::type_index(typeid(T)), this);
        singletonAwake();
    }
    void onDestroy() override {
        World& w = world();
        if (w.singleton(std::type_index(typeid(T))) == this)
            w.setSingleton(std::type_index(typeid(T)), nullptr);
        singletonDestroy();
    }

protected:
    virtual void singletonAwake() {}
    virtual void singletonDestroy() {}

private:
    struct Lookup {
        const World* world = nullptr;
        std::uint64_t generation = 0;
        Component* instance = nullptr;
        std::shared_ptr<bool> alive;  // held, so reading it takes no atomic operation
    };
    static constexpr bool persistent() {
        if constexpr (requires { T::PERSISTENT; })
            return T::PERSISTENT;
        else
            return true;
    }
    static std::string objectName() {
        if constexpr (requires { T::OBJECT_NAME; })
            return T::OBJECT_NAME;
        else
            return typeid(T).name();
    }
};

}  // namespace engine
