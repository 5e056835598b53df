/*
 * Turns the frame's input events into calls on components. Each event is first given its UI
 * position; a press then picks an object by hit test and records it in mHeld under the pointer id,
 * where moves and the release look it up. The draw list reads the same map through holds and
 * anyHeld, so an entry here also changes draw order.
 */
#include "engine/ui/pointer_router.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/widget.h"

namespace engine {

namespace {

// The first widget counts whatever its depth, so a lone widget at -5 gives -5, not 0. An object
// without widgets gives 0.
int objectDepth(const GameObject& o) {
    int best = 0;
    bool any = false;
    for (const auto& c : o.components())
        if (auto* w = dynamic_cast<const Widget*>(c.get()); w && (!any || w->depth() > best)) {
            best = w->depth();
            any = true;
        }
    return best;
}

template <class Fn>
void forEachComponent(GameObject& o, Fn fn) {
    // By index and re-checked: a handler may destroy or disable things.
    for (std::size_t i = 0; i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        if (c->isActiveAndEnabled()) fn(*c);
    }
}

}  // namespace

Vec3 PointerRouter::screenToWorld(World& world, Vec2 screen) {
    for (GameObject* o : world.objects())
        if (o->activeInHierarchy())
            if (UIRoot* root = o->getComponent<UIRoot>()) return root->screenToUI(screen);
    // No active root: on a 1280x720 screen, pixel (640, 0) becomes (0, 360).
    Vec2 s = UIRoot::screenSize();
    return {screen.x - s.x * 0.5f, s.y * 0.5f - screen.y, 0};
}

GameObject* PointerRouter::hitTest(World& world, Vec3 p) {
    GameObject* best = nullptr;
    int bestDepth = 0;
    for (GameObject* o : world.objects()) {
        if (!o->activeInHierarchy()) continue;
        BoxCollider* box = o->getComponent<BoxCollider>();
        if (!box || !box->enabled() || !box->worldBounds().contains2D(p)) continue;
        int d = objectDepth(*o);
        // On equal depth the later object wins, matching the draw list, where it is drawn later.
        if (!best || d >= bestDepth) {
            best = o;
            bestDepth = d;
        }
    }
    return best;
}

GameObject* PointerRouter::heldBy(int pointerId) const {
    auto it = mHeld.find(pointerId);
    return it == mHeld.end() ? nullptr : it->second.get();
}

bool PointerRouter::holds(const GameObject& object) const {
    for (const auto& [id, ref] : mHeld)
        if (ref.get() == &object) return true;
    return false;
}

void PointerRouter::route(World& world) {
    for (PointerEvent e : world.input().frameEvents()) dispatch(world, e);
}

void PointerRouter::dispatch(World& world, PointerEvent e) {
    e.world = screenToWorld(world, e.screen);
    switch (e.action) {
        case PointerAction::Press: {
            GameObject* target = hitTest(world, e.world);
            if (!target) return;
            // Recorded before the handlers run, so they already find the object held. Another
            // press with the same id that hits an object replaces the entry.
            mHeld[e.pointerId] = target->weak();
            forEachComponent(*target, [&](Component& c) { c.onPointerPress(true, e); });
            break;
        }
        case PointerAction::Move: {
            GameObject* target = heldBy(e.pointerId);
            if (!target) return;
            forEachComponent(*target, [&](Component& c) { c.onPointerDrag(e.delta, e); });
            break;
        }
        case PointerAction::Release: {
            GameObject* target = heldBy(e.pointerId);
            // Erased before the null check so that an entry whose object is gone does not linger.
            mHeld.erase(e.pointerId);
            if (!target) return;
            forEachComponent(*target, [&](Component& c) { c.onPointerPress(false, e); });
            // Tested after the release handlers, so an object they moved out from under the
            // pointer gets no click.
            if (!target->isDestroyed() && hitTest(world, e.world) == target)
                forEachComponent(*target, [&](Component& c) { c.onPointerClick(e); });
            break;
        }
    }
}

}  // namespace engine
