/*
 * Keeps scene builders by name and swaps scenes in two steps: a request is only noted, and the
 * load runs when the pending one is taken up.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {

void SceneManager::registerScene(const std::string& name, Builder builder) {
    mBuilders[name] = std::move(builder);
}

bool SceneManager::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        logError("loadScene: no scene named \"" + name + "\"; staying on \"" + mActive + "\"");
        return false;
    }
    // A second request before the load runs replaces the first.
    mPending = name;
    return true;
}

bool SceneManager::loadSceneNow(const std::string& name) {
    if (!hasScene(name)) {
        logError("loadScene: no scene named \"" + name + "\"; staying on \"" + mActive + "\"");
        return false;
    }
    // Cleared before the build, so a load the builder asks for stays pending.
    mPending.reset();
    mWorld.destroyNonPersistent();
    mWorld.releaseDestroyed();
    mActive = name;
    logInfo("Loading scene \"" + name + "\"");
    // Copy: the builder may register scenes.
    Builder build = mBuilders[name];
    build(mWorld);
    return true;
}

void SceneManager::runPendingLoad() {
    if (!mPending) return;
    // A copy, because loadSceneNow() resets mPending while still using the name.
    std::string name = *mPending;
    loadSceneNow(name);
}

}  // namespace engine
