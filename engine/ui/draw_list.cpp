#include "engine/ui/draw_list.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"

namespace engine {

std::vector<DrawItem> collectDrawItems(World& world) {
    std::vector<DrawItem> items;
    for (GameObject* o : world.objects()) {
        if (!o->activeInHierarchy()) continue;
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
            items.push_back(it);
        }
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
    return items;
}

}  // namespace engine
