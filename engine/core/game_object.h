#pragma once
// A scene object: a name, an active flag, a place in the hierarchy, a transform and components.
// Objects are created and owned by the World; destroy() takes effect at once for the game (the object
// is disabled, its components get onDestroy, lookups no longer find it) and its memory is released
// at the end of the frame.

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/alive.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/core/vec.h"

namespace engine {

class World;
class TweenManager;

class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return mName; }
    void setName(std::string name) { mName = std::move(name); }
    World& world() const { return *mWorld; }
    int layer() const { return mLayer; }
    void setLayer(int layer) { mLayer = layer; }

    // The object's own flag, and whether it and all its ancestors are active.
    bool activeSelf() const { return mActiveSelf; }
    bool activeInHierarchy() const { return mActiveChain && !mDestroyed; }
    void setActive(bool active);

    bool isDestroyed() const { return mDestroyed; }
    // Held (World::hold) itself or through an ancestor: the delayed calls and routine waits of its
    // components and the tweens on it stand still on the engine clock. Its updates still run.
    bool isHeld() const {
        for (const GameObject* o = this; o; o = o->mParent)
            if (o->mHeld) return true;
        return false;
    }
    bool isPersistent() const { return mPersistent; }
    // Survives scene loads (with its children); only root objects can be persistent.
    void setPersistent(bool persistent = true) { mPersistent = persistent; }

    // Hierarchy. setParent keeps the world position when keepWorld is true.
    GameObject* parent() const { return mParent; }
    void setParent(GameObject* parent, bool keepWorld = false);
    const std::vector<GameObject*>& children() const { return mChildren; }
    GameObject* child(std::size_t index) const {
        return index < mChildren.size() ? mChildren[index] : nullptr;
    }
    std::size_t childCount() const { return mChildren.size(); }
    // Direct child by exact name.
    GameObject* findChild(const std::string& name) const;
    // Descendant by exact name, depth first.
    GameObject* findDescendant(const std::string& name) const;

    // Transform.
    const Transform& transform() const { return mTransform; }
    Vec3 localPosition() const { return mTransform.localPosition; }
    void setLocalPosition(Vec3 p) { changeTransform().localPosition = p; }
    Vec3 localEuler() const { return mTransform.localEuler; }
    void setLocalEuler(Vec3 e) { changeTransform().localEuler = e; }
    Vec3 localScale() const { return mTransform.localScale; }
    void setLocalScale(Vec3 s) { changeTransform().localScale = s; }
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 p) {
        changeTransform().localPosition = mParent ? mParent->worldToLocal(p) : p;
    }
    // World Euler angles, each folded into [0, 360).
    Vec3 worldEuler() const {
        if (!mChainKnown) learnChain();
        return mWorldEuler;
    }
    void setWorldEuler(Vec3 e);
    Vec3 worldScale() const;
    // From this object's local space to world space, and back.
    Vec3 localToWorld(Vec3 local) const;
    Vec3 worldToLocal(Vec3 world) const {
        // Placements that give points back as they are change nothing wherever they sit in the
        // chain: when every one up to the root is such, the point is already local.
        if (!mChainKnown) learnChain();
        if (mChainPassesDown) return world;
        const GameObject* o = this;
        while (o && o->mTransform.passesDown()) o = o->mParent;
        return o ? o->placeDown(world) : world;
    }

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        // The answers to the last few questions are kept until a component comes or goes: the same
        // objects are asked for the same types many times a frame, and each full answer compares
        // type names.
        const std::type_info* type = &typeid(T);
        for (const KnownComponent& k : mKnown)
            if (k.type == type) return static_cast<T*>(k.found);
        T* found = findComponent<T>();
        remember(type, found);
        return found;
    }
    template <class T>
    T* getComponentInChildren() const {
        if (T* t = getComponent<T>()) return t;
        for (GameObject* ch : mChildren)
            if (T* t = ch->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->mParent)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return mComponents; }
    void destroyComponent(Component& c);

    // Runs the operation registered under `name` on every component that has one. Logs when none has,
    // unless the message is one that may go unanswered (a click sent to whatever listens).
    // Returns the number of components that handled it.
    enum class Receiver { Required, Optional };
    int sendMessage(const std::string& name, Receiver receiver = Receiver::Required);

    WeakRef<GameObject> weak() { return WeakRef<GameObject>(this, mAlive.watch()); }
    std::weak_ptr<bool> aliveWatch() const { return mAlive.watch(); }

private:
    friend class World;
    friend class TweenManager;
    template <class T>
    T* findComponent() const {
        // The exact type first (cheap), then anything derived from T.
        for (const auto& c : mComponents) {
            const Component& ref = *c;
            if (!ref.mDestroyed && typeid(ref) == typeid(T)) return static_cast<T*>(c.get());
        }
        if constexpr (!std::is_final_v<T>)
            for (const auto& c : mComponents)
                if (!c->mDestroyed)
                    if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    void remember(const std::type_info* type, void* found) const {
        mKnown[mKnownNext] = {type, found};
        mKnownNext = (mKnownNext + 1) % KNOWN_COMPONENTS;
    }
    // Forgets the kept answers: a component was added or destroyed.
    void forgetKnownComponents() const {
        for (KnownComponent& k : mKnown) k = {};
    }
    void attach(std::unique_ptr<Component> c);
    // A world point in this object's space, through every placement of the chain.
    Vec3 placeDown(Vec3 world) const;
    // The transform, for a change: what it and the chain below it kept about its old values goes.
    Transform& changeTransform() {
        mTransform.changed();
        forgetChain();
        return mTransform;
    }
    // What the chain from this object up to the root gives, learnt on the first question after a
    // change. An object knows its chain only while its parent knows its own, so forgetting stops
    // at the first object below that does not know it.
    void learnChain() const;
    void forgetChain() {
        if (mChainKnown) forgetChainBelow();
    }
    // Out of line: inlined, its walk down the tree would weigh on every placement's fast path.
    [[gnu::noinline]] void forgetChainBelow();
    void propagateActive(bool wasActive);
    // Sets mActiveChain of this object and everything under it from the current flags.
    void refreshActiveChain();
    void markDestroyed();
    void detachFromParent();

    World* mWorld;
    std::string mName;
    int mLayer = 0;
    bool mActiveSelf = true;
    // This object's and every ancestor's own flag are all set. Kept, because the frame asks every
    // updating component's object each frame; refreshed whenever an own flag or a parent changes.
    bool mActiveChain = true;
    bool mPersistent = false;
    bool mDestroyed = false;
    bool mTweened = false;  // some tween has had this object as its target
    bool mHeld = false;     // World::hold took this object (and so everything under it)
    GameObject* mParent = nullptr;
    std::vector<GameObject*> mChildren;
    Transform mTransform;
    // Kept from the chain up to the root while mChainKnown holds (every placement and parent on it
    // unchanged since): the world Euler angles, and whether every placement on it passes points
    // down as they are. Cards are placed and turned under the same few parents many times a frame.
    mutable bool mChainKnown = false;
    mutable bool mChainPassesDown = false;
    mutable Vec3 mWorldEuler{};
    std::vector<std::unique_ptr<Component>> mComponents;
    struct KnownComponent {
        const std::type_info* type = nullptr;
        void* found = nullptr;  // the T* getComponent<T> gave, or null
    };
    static constexpr unsigned KNOWN_COMPONENTS = 3;
    mutable KnownComponent mKnown[KNOWN_COMPONENTS];
    mutable unsigned mKnownNext = 0;
    AliveToken mAlive;
};

}  // namespace engine
