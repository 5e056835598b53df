#pragma once
// The title screen's Settings page (game/frontend/settings_panel.h): its layout, and what it changes
// beyond the front end (the ads choice, the room server's address).

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace game {

class SettingsPanel;
class TitleScene;

// Builds the page (inactive) under `root`, with the component on `controller`.
SettingsPanel& buildSettingsPage(engine::World& w, engine::GameObject& root, engine::GameObject& controller,
                                 TitleScene& title, int depth);

}  // namespace game
