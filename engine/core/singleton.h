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
    // The live instance, or null; never creates one.
    static T* existing() {
        World* w = currentWorldOrNull();
        return w ? static_cast<T*>(w->singleton(std::type_index(typeid(T)))) : nullptr;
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
