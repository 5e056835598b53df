#pragma once
// The game's scenes on the headless backend, from a chosen first scene, with an empty preference
// store, no asset folder (every picture and sound name is accepted) and fixed settings.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/platform.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/resources/resources.h"
#include "engine/ui/controls.h"
#include "game/frontend/settings.h"
#include "game/scenes/register_scenes.h"

namespace game::testing {

class FrontFixture {
public:
    // `beforeScene` runs on the world before the scene is built (to install an ad manager, say).
    explicit FrontFixture(const std::string& scene, engine::PrefsValues stored = {},
                          const std::function<void(engine::World&)>& beforeScene = {})
        : backend(world) {
        engine::setLogToStderr(false);
        auto store = std::make_unique<engine::MemoryPrefs>(std::move(stored));
        prefsStore = store.get();
        engine::setPrefs(std::move(store));
        auto pf = std::make_unique<engine::HeadlessPlatform>();
        platform = pf.get();
        engine::setPlatform(std::move(pf));
        engine::resources().setAssetFolder(std::nullopt);
        world.random().seed(3);
        setFrontEndSettings({});
        registerScenes(world.scenes());
        if (beforeScene) beforeScene(world);
        world.scenes().loadSceneNow(scene);
        step();  // the scene's first frame: every start() runs
    }
    ~FrontFixture() {
        engine::setPlatform(nullptr);
        engine::setPrefs(nullptr);
        engine::setLogToStderr(true);
    }

    // One fixed frame.
    void step() { backend.loop().stepFixed(); }
    // Runs `seconds` of engine time, jumping between due events.
    void run(double seconds) { backend.runFor(seconds); }
    // The back key, delivered with the next frame.
    void backKey() {
        world.input().pushBackKey();
        step();
    }
    void click(const std::string& name) {
        engine::GameObject* o = world.find(name);
        ASSERT_NE(o, nullptr) << name;
        engine::Button* b = o->getComponent<engine::Button>();
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    // A button inside a panel (several panels have their own "yes" and "no").
    void clickIn(const std::string& panel, const std::string& name) {
        engine::GameObject* p = world.find(panel);
        ASSERT_NE(p, nullptr) << panel;
        engine::GameObject* o = p->findDescendant(name);
        ASSERT_NE(o, nullptr) << panel << "/" << name;
        o->getComponent<engine::Button>()->click();
    }
    template <class T>
    T* component(const std::string& objectName) {
        engine::GameObject* o = world.find(objectName);
        return o ? o->getComponent<T>() : nullptr;
    }
    // Plays of the given clip since the start or the last clear.
    std::size_t plays(const std::string& clip) {
        const auto& p = backend.audio().plays();
        return static_cast<std::size_t>(
            std::count_if(p.begin(), p.end(), [&](const auto& play) { return play.clip == clip; }));
    }
    void clearSounds() { backend.audio().clear(); }
    const std::string& scene() { return world.scenes().activeScene(); }

    engine::World world;
    backends::HeadlessBackend backend;
    engine::MemoryPrefs* prefsStore = nullptr;
    engine::HeadlessPlatform* platform = nullptr;
};

inline constexpr const char* CLICK = "Sounds/1";
inline constexpr const char* SWEEP = "Sounds/3";

}  // namespace game::testing
