#pragma once
// Scenes are built by registered code. A load takes effect at the end of the frame in which it is
// asked for: every object that is not persistent is destroyed, then the new scene's builder runs.

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

namespace engine {

class World;

class SceneManager {
public:
    using Builder = std::function<void(World&)>;

    explicit SceneManager(World& world) : mWorld(world) {}

    void registerScene(const std::string& name, Builder builder);
    bool hasScene(const std::string& name) const { return mBuilders.count(name) > 0; }
    // Asks for a load at the end of this frame. An unknown name is logged and ignored.
    bool loadScene(const std::string& name);
    // Builds a scene at once (start-up, tests): destroys the non-persistent objects first.
    bool loadSceneNow(const std::string& name);
    const std::string& activeScene() const { return mActive; }
    bool loadPending() const { return mPending.has_value(); }

    // Runs a pending load; called by the frame loop at the end of the frame.
    void runPendingLoad();

private:
    World& mWorld;
    std::unordered_map<std::string, Builder> mBuilders;
    std::optional<std::string> mPending;
    std::string mActive;
};

}  // namespace engine
