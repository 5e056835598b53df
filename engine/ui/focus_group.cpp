/*
 * Turns the frame's keys into focus moves and presses, and draws the ring. The list of controls is
 * never stored: controls() walks the object tree on each call, and focused() checks the remembered
 * choices against that fresh list, so a control that was hidden or moved to another group drops
 * out by itself. update() runs followKeys() first and placeRing() after it, so the ring shows a
 * move in the same frame. followKeys() acts only when answering(), which compares the groups of
 * the whole world, picks this one.
 */
#include "engine/ui/focus_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/controls.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/widget.h"

namespace engine {

namespace {

// A control whose collider is switched off takes no clicks, so it leaves the key order as well.
bool isControl(const GameObject& o) {
    const BoxCollider* box = o.getComponent<BoxCollider>();
    return o.activeInHierarchy() && box && box->enabled() &&
           (o.getComponent<Button>() || o.getComponent<Toggle>());
}

// `top` marks the group's own object, which is neither skipped as a nested group nor listed as a
// control. An inactive object ends the walk for everything below it.
void collect(GameObject& o, bool top, std::vector<GameObject*>& out) {
    if (!o.activeInHierarchy()) return;
    if (!top && o.getComponent<FocusGroup>()) return;  // a group of its own
    if (!top && isControl(o)) out.push_back(&o);
    for (GameObject* child : o.children()) collect(*child, false, out);
}

}  // namespace

void FocusGroup::awake() {
    // The ring gets a sprite but no collider, so it is never listed as a control and hitTest()
    // looks through it to the control beneath.
    mRing = &world().createObject("FocusRing", &gameObject());
    mRing->addComponent<Sprite>(RING_PICTURE);
    mRing->setActive(false);
}

std::vector<GameObject*> FocusGroup::controls() const {
    std::vector<GameObject*> out;
    collect(gameObject(), true, out);
    // Reading order: rows from the top (a row is within a few units), then from the left.
    std::stable_sort(out.begin(), out.end(), [](const GameObject* a, const GameObject* b) {
        const Vec3 pa = a->worldPosition(), pb = b->worldPosition();
        if (std::abs(pa.y - pb.y) > 8) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return out;
}

GameObject* FocusGroup::focused() const {
    const std::vector<GameObject*> all = controls();
    if (all.empty()) return nullptr;
    // Both pointers are only compared with the current controls, not read through, so one that is
    // null or no longer listed falls to the next choice.
    for (GameObject* wanted : {mFocused, mPreferred})
        if (wanted && std::find(all.begin(), all.end(), wanted) != all.end()) return wanted;
    return all.front();
}

void FocusGroup::focus(GameObject* control) {
    mFocused = control;
}

// The highest depth among the object's widgets, or 0 without any. `any` lets negative depths
// count: widgets at -5 and -2 give -2, not the initial 0.
int FocusGroup::drawnDepth(const GameObject& control) const {
    int best = 0;
    bool any = false;
    for (const auto& c : control.components())
        if (auto* w = dynamic_cast<const Widget*>(c.get()); w && (!any || w->depth() > best)) {
            best = w->depth();
            any = true;
        }
    return best;
}

// Tests the centre of the collider only. The first active UI root decides what is on screen, edges
// included; without a root just the hit test counts.
bool FocusGroup::reachable(const GameObject& control) const {
    const BoxCollider* box = control.getComponent<BoxCollider>();
    if (!box) return false;
    const Vec3 centre = box->worldBounds().center;
    // On the screen (a dialog resting off screen is not there to be used) and nothing over it.
    for (GameObject* o : world().objects())
        if (o->activeInHierarchy())
            if (const UIRoot* root = o->getComponent<UIRoot>()) {
                const Vec2 px = root->uiToScreen(centre), screen = UIRoot::screenSize();
                if (px.x < 0 || px.y < 0 || px.x > screen.x || px.y > screen.y) return false;
                break;
            }
    return PointerRouter::hitTest(world(), centre) == &control;
}

FocusGroup* FocusGroup::answering(World& world) {
    FocusGroup* best = nullptr;
    int bestDepth = 0;
    for (GameObject* o : world.objects()) {
        if (!o->activeInHierarchy()) continue;
        FocusGroup* g = o->getComponent<FocusGroup>();
        if (!g || !g->enabled()) continue;
        GameObject* control = g->focused();
        if (!control || !g->reachable(*control)) continue;
        const int depth = g->drawnDepth(*control);
        // Strictly greater, so of two groups at equal depth the one earlier in the world's object
        // list answers.
        if (!best || depth > bestDepth) {
            best = g;
            bestDepth = depth;
        }
    }
    return best;
}

void FocusGroup::press() {
    GameObject* control = focused();
    if (!control) return;
    if (Button* b = control->getComponent<Button>()) {
        b->click();
    } else if (Toggle* t = control->getComponent<Toggle>()) {
        t->setValue(!t->value());
    }
}

void FocusGroup::update() {
    // Most frames of a game have no key and no ring shown: they cost a test each.
    const std::vector<Key>& keys = world().input().frameKeys();
    if (!keys.empty()) followKeys(keys);
    if (mShowRing || (mRing && mRing->activeSelf())) placeRing();
}

void FocusGroup::followKeys(const std::vector<Key>& keys) {
    // Asked once, before any key is handled, since it walks all objects of the world; a frame
    // without keys never gets here.
    if (answering(world()) == this) {
        for (Key key : keys) {
            const std::vector<GameObject*> all = controls();
            if (all.empty()) break;
            GameObject* current = focused();
            // focused() chooses from the same list, so the search succeeds and `at` is a valid
            // index from 0 to n - 1.
            const auto at = std::find(all.begin(), all.end(), current) - all.begin();
            const auto n = static_cast<long>(all.size());
            const bool arrow = mArrows && (key == Key::Right || key == Key::Down);
            const bool backArrow = mArrows && (key == Key::Left || key == Key::Up);
            if (key == Key::Tab || arrow) {
                // Wraps past the end: with 3 controls, index 2 goes to (2 + 1) % 3 = 0.
                mFocused = all[static_cast<std::size_t>((at + 1) % n)];
                mShowRing = true;
            } else if (key == Key::BackTab || backArrow) {
                // Adding n keeps the left side of % from going negative: with 3 controls, index 0
                // goes to (0 + 3 - 1) % 3 = 2.
                mFocused = all[static_cast<std::size_t>((at + n - 1) % n)];
                mShowRing = true;
            } else if ((key == Key::Enter || key == Key::Space) && (mShowRing || current == mPreferred) &&
                       !platform().textInput()) {  // a text field being typed in takes them
                // `current` may be the preferred control with nothing set yet; storing it keeps
                // the focus there after the press.
                mFocused = current;
                press();
                break;  // what the press did (a dialog closed, a scene to load) the next frame sees
            }
        }
    }
}

void FocusGroup::placeRing() {
    if (!mRing) return;
    GameObject* control = mShowRing ? focused() : nullptr;
    mRing->setActive(control != nullptr);
    if (!control) return;
    // Not null here: focused() returns only listed controls, and isControl() requires a collider.
    const BoxCollider* box = control->getComponent<BoxCollider>();
    const Bounds b = box->worldBounds();
    mRing->setWorldPosition(b.center);
    Sprite* ring = mRing->getComponent<Sprite>();
    // Extents are half sizes, so they are doubled, and the margin is added on both sides: an
    // extent of 50 gives 50 * 2 + 10 * 2 = 120.
    ring->setSize({b.extents.x * 2 + RING_MARGIN * 2, b.extents.y * 2 + RING_MARGIN * 2});
    ring->setDepth(drawnDepth(*control) + 3);  // over the control and its caption
}

}  // namespace engine
