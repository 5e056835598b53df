/*
 * Builds the frame's draw list by walking the world's objects and copying each one's world
 * placement next to a pointer to its sprite or label. Those pointers are borrowed, so the list
 * must not outlive the components. Sorting comes last, once every item has its layer and depth.
 */
#include "engine/ui/draw_list.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"

namespace engine {

namespace {
// An object a pointer holds (a card being dragged), with everything under it, draws over the rest.
bool held(World& world, const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (world.pointers().holds(*p)) return true;
    return false;
}
}  // namespace

std::vector<DrawItem> collectDrawItems(World& world) {
    std::vector<DrawItem> items;
    for (GameObject* o : world.objects()) {
        if (!o->activeInHierarchy()) continue;
        // anyHeld comes first to skip the walk up the parents while no press is tracked.
        const int layer = world.pointers().anyHeld() && held(world, *o) ? 1 : 0;
        for (const auto& c : o->components()) {
            const Sprite* s = dynamic_cast<const Sprite*>(c.get());
            const Label* l = s ? nullptr : dynamic_cast<const Label*>(c.get());
            if ((!s && !l) || !c->enabled()) continue;
            DrawItem it;
            it.sprite = s;
            it.label = l;
            it.position = o->worldPosition();
            it.rotationZ = o->worldEuler().z;
            it.scale = o->worldScale();
            it.depth = s ? s->depth() : l->depth();
            it.layer = layer;
            items.push_back(it);
        }
    }
    // Layer outranks depth: a held item at depth 0 lands after a free one at depth 50. The sort is
    // stable to keep collection order among equals.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.depth < b.depth;
    });
    return items;
}

}  // namespace engine
