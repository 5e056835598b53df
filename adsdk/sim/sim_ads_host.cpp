#include "adsdk/sim/sim_ads_host.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/controls.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"

namespace adsdk {

using namespace engine;

namespace {

// Where the screen's pixels lie in the world: through the scene's UI root when there is one (the
// backend draws by the first active root), else one unit per pixel about the screen's centre.
struct ScreenPlace {
    const UIRoot* root = nullptr;
    Vec2 screen;
    // Pixels from the top-left corner, y down.
    Vec3 toWorld(Vec2 px) const {
        if (root) return root->screenToUI(px);
        return {px.x - screen.x * 0.5f, screen.y * 0.5f - px.y, 0};
    }
    // Measured as the world distance between two neighbouring pixels, which is 1 without a root. A
    // zero or non-finite distance also gives 1, so that sizes multiplied by it stay usable.
    float unitsPerPixel() const {
        Vec3 a = toWorld({0, 0}), b = toWorld({1, 0});
        const float d = std::hypot(b.x - a.x, b.y - a.y);
        return std::isfinite(d) && d > 0 ? d : 1.0f;
    }
};

// Takes the first active root in the world's order and skips the host's own object, so the ads are
// placed by the scene's root.
ScreenPlace screenPlace(World& world, const GameObject& own) {
    ScreenPlace p;
    p.screen = UIRoot::screenSize();
    for (GameObject* o : world.objects()) {
        if (o == &own || !o->activeInHierarchy()) continue;
        if (const auto* root = o->getComponent<UIRoot>()) {
            p.root = root;
            break;
        }
    }
    return p;
}

Label& addLabel(World& w, GameObject& parent, const std::string& name, int size, int depth) {
    Label& l = w.createObject(name, &parent).addComponent<Label>("", size);
    l.setDepth(depth);
    return l;
}

}  // namespace

void SimAdsHost::awake() {
    World& w = world();
    mPanel = &w.createObject("AdPanel", &gameObject());
    // The dimmer picture is see-through; three of them hide the screen beneath all but entirely. The
    // first sits on the panel itself: a press goes to the object with the highest depth under it, so
    // the panel's collider must carry the panel's depth to take every press from the controls beneath.
    for (int i = 0; i < 3; ++i) {
        GameObject& holder = i == 0 ? *mPanel : w.createObject("dim", mPanel);
        Sprite& dim = holder.addComponent<Sprite>("UI/dim");
        dim.setDepth(DEPTH_PANEL);
        mDims.push_back(&dim);
    }
    mPanel->addComponent<BoxCollider>();  // takes every press, so nothing beneath is touched
    mCard = &w.createObject("card", mPanel).addComponent<Sprite>("UI/panel");
    mCard->setDepth(DEPTH_PANEL + 1);
    mProviderLabel = &addLabel(w, *mPanel, "provider", 40, DEPTH_PANEL + 2);
    mProviderLabel->setBold(true);
    mKindLabel = &addLabel(w, *mPanel, "kind", 26, DEPTH_PANEL + 2);
    mCountLabel = &addLabel(w, *mPanel, "countdown", 28, DEPTH_PANEL + 2);
    mClose = &w.createObject("close", mPanel);
    mClose->addComponent<Sprite>("UI/icon_close").setDepth(DEPTH_PANEL + 3);
    mClose->addComponent<BoxCollider>();
    mClose->addComponent<Button>([this] { pressClose(); });
    mPanel->setActive(false);
}

void SimAdsHost::onDestroy() {
    if (panelOpen()) world().input().setKeysTaken(false);
    UIRoot::setBottomInset(0);
}

// The owner is tested when the timer fires, not when it is set. A provider passes its mAlive
// token, so its death cancels whatever it still has waiting and fn may capture its `this`.
void SimAdsHost::later(double seconds, std::weak_ptr<bool> owner, std::function<void()> fn) {
    after(seconds, [owner = std::move(owner), fn = std::move(fn)] {
        if (!owner.expired()) fn();
    });
}

bool SimAdsHost::chance(double p) {
    if (!(p > 0)) return false;
    if (p >= 1) return true;
    return world().random().chance(p);
}

bool SimAdsHost::openPanel(const std::string& provider, const std::string& kind, double seconds,
                           double skipChance, std::function<void(bool)> onEnd) {
    if (panelOpen()) return false;
    seconds = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 600.0) : 5.0;
    mPanelProvider = provider;
    mPanelKind = kind;
    mPanelEnds = world().now() + seconds;
    mOnEnd = std::move(onEnd);
    const int serial = ++mPanelSerial;
    if (chance(skipChance)) {
        // Some moment before the count's end, on the generator's half-open grid.
        engine::Random& random = world().random();
        const double at = seconds * random.below(engine::Random::UNIT_STEPS) / engine::Random::UNIT_STEPS;
        after(at, [this, serial] {
            if (panelOpen() && serial == mPanelSerial) finishPanel(false);
        });
    }
    // The count's end is a due event of its own, so a clock that jumps lands on it.
    after(seconds, [this, serial] {
        if (panelOpen() && serial == mPanelSerial) finishPanel(true);
    });
    mProviderLabel->setText(provider);
    mKindLabel->setText(kind + " ad (simulated)");
    mPanel->setActive(true);
    world().input().setKeysTaken(true);  // and every key, until it closes
    showCount(serial);
    layout();
    return true;
}

void SimAdsHost::showCount(int serial) {
    if (!panelOpen() || serial != mPanelSerial) return;
    // Rounds up, so 2.5 s left reads 3, then 2, then 1. The tiny subtraction keeps a rounding
    // error just above 4 from reading 5.
    const int left = static_cast<int>(std::ceil(panelRemaining() - 1e-9));
    mCountLabel->setText(left > 0 ? "Ad ends in " + std::to_string(left) + " s" : "Ad finished");
    // A tick of its own each second: a desktop frame loop draws only when something is due.
    if (left > 0) after(std::min(1.0, panelRemaining()), [this, serial] { showCount(serial); });
}

bool SimAdsHost::panelOpen() const {
    return mPanel && mPanel->activeSelf();
}

double SimAdsHost::panelRemaining() const {
    if (!panelOpen()) return 0;
    return std::max(0.0, mPanelEnds - world().now());
}

void SimAdsHost::pressClose() {
    if (panelOpen()) finishPanel(panelRemaining() <= 0);
}

void SimAdsHost::finishPanel(bool completed) {
    mPanel->setActive(false);
    world().input().setKeysTaken(false);
    auto onEnd = std::move(mOnEnd);
    mOnEnd = nullptr;
    if (onEnd) onEnd(completed);
}

// Builds the strip on a provider's first use and hands back the same one later. The reference
// stays valid as other providers are added, because std::map does not move its entries.
SimAdsHost::Banner& SimAdsHost::banner(const std::string& provider) {
    Banner& b = mBanners[provider];
    if (!b.object) {
        World& w = world();
        b.object = &w.createObject("Banner_" + provider, &gameObject());
        b.strip = &b.object->addComponent<Sprite>("UI/button_grey");
        b.strip->setDepth(DEPTH_BANNER);
        b.strip->setColor({0.93f, 0.93f, 0.80f, 1});
        b.text = &addLabel(w, *b.object, "text", 18, DEPTH_BANNER + 1);
        b.text->setColor({0.15f, 0.15f, 0.15f, 1});
        b.object->setActive(false);
    }
    return b;
}

void SimAdsHost::showBanner(const std::string& provider, BannerSize size) {
    Banner& b = banner(provider);
    b.size = size;
    b.shown = true;
    b.text->setText(provider + " banner " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                    (size.adaptive ? " adaptive" : ""));
    b.object->setActive(true);
    layout();
}

void SimAdsHost::hideBanner(const std::string& provider) {
    auto it = mBanners.find(provider);
    if (it == mBanners.end()) return;
    it->second.shown = false;
    it->second.object->setActive(false);
}

bool SimAdsHost::bannerShown(const std::string& provider) const {
    auto it = mBanners.find(provider);
    return it != mBanners.end() && it->second.shown;
}

// For example 320 x 50 dp at scale 2 on a screen 1080 pixels wide gives 640 x 100 pixels at x =
// 220, y = 0. A banner larger than the screen is cut to the screen's size.
ScreenRect SimAdsHost::bannerRect(const std::string& provider) const {
    auto it = mBanners.find(provider);
    if (it == mBanners.end() || !it->second.shown) return {};
    const Vec2 screen = UIRoot::screenSize();
    const float k = deviceScale();
    const float w = std::min(screen.x, static_cast<float>(it->second.size.width) * k);
    const float h = std::min(screen.y, static_cast<float>(it->second.size.height) * k);
    return {(screen.x - w) * 0.5f, 0, w, h};
}

float SimAdsHost::deviceScale() {
    const float dpi = platform().dpi();
    return std::isfinite(dpi) && dpi > 0 ? dpi / 160.0f : 1.0f;
}

void SimAdsHost::update() {
    layout();
}

void SimAdsHost::layout() {
    const ScreenPlace place = screenPlace(world(), gameObject());
    const float u = place.unitsPerPixel();
    const Vec2 s = place.screen;
    if (panelOpen()) {
        mPanel->setWorldPosition(place.toWorld({s.x * 0.5f, s.y * 0.5f}));
        const Vec2 size{s.x * u, s.y * u};
        for (Sprite* dim : mDims) dim->setSize(size);
        mPanel->getComponent<BoxCollider>()->setSize({size.x, size.y, 0});
        mCard->setSize({size.x * 0.6f, size.y * 0.6f});
        mProviderLabel->gameObject().setWorldPosition(place.toWorld({s.x * 0.5f, s.y * 0.38f}));
        mKindLabel->gameObject().setWorldPosition(place.toWorld({s.x * 0.5f, s.y * 0.50f}));
        mCountLabel->gameObject().setWorldPosition(place.toWorld({s.x * 0.5f, s.y * 0.62f}));
        const float side = std::max(32.0f, std::min(s.x, s.y) * 0.09f);
        mClose->setWorldPosition(place.toWorld({s.x - side, side}));
        mClose->getComponent<Sprite>()->setSize({side * u, side * u});
        mClose->getComponent<BoxCollider>()->setSize({side * u, side * u, 0});
    }
    float covered = 0;
    for (auto& [name, b] : mBanners) {
        if (!b.shown) continue;
        const ScreenRect r = bannerRect(name);
        covered = std::max(covered, r.height);
        // The rectangle is bottom-left based; the mapping wants top-left pixels.
        b.object->setWorldPosition(place.toWorld({r.x + r.width * 0.5f, s.y - r.height * 0.5f}));
        b.strip->setSize({r.width * u, r.height * u});
        // The text fits the strip: by its height, and by its width at about 0.55 em a character.
        const float chars = std::max<std::size_t>(1, b.text->text().size());
        const float font = std::min(r.height * u * 0.42f, r.width * u * 0.9f / (chars * 0.55f));
        b.text->setFontSize(std::max(8, static_cast<int>(font)));
    }
    // The scenes' layouts keep their cards and controls above the banner.
    UIRoot::setBottomInset(covered);
}

}  // namespace adsdk
