#pragma once
// Small helpers that scene code uses to lay out objects: a sprite, a label, a button with its
// collider, each placed under a parent at a local position.

#include <functional>
#include <string>

#include "engine/core/vec.h"

namespace engine {
class GameObject;
class Label;
class Sprite;
class World;
}  // namespace engine

namespace game::scene {

engine::GameObject& node(engine::World& w, engine::GameObject* parent, const std::string& name,
                         engine::Vec3 pos = {});
engine::Sprite& sprite(engine::World& w, engine::GameObject* parent, const std::string& name,
                       const std::string& picture, engine::Vec3 pos, engine::Vec2 size, int depth,
                       engine::Color color = engine::Color::white());
engine::Label& label(engine::World& w, engine::GameObject* parent, const std::string& name,
                     const std::string& text, engine::Vec3 pos, int fontSize, int depth,
                     engine::Color color = engine::Color::white());
// A button: a picture with a caption and a collider; `onClick` runs on a click.
engine::GameObject& button(engine::World& w, engine::GameObject* parent, const std::string& name,
                           const std::string& picture, const std::string& caption, engine::Vec3 pos,
                           engine::Vec2 size, int depth, std::function<void()> onClick);

// A panel over a dimmer that covers the screen; both take the pointer, so nothing beneath answers
// while it is up. The dimmer (named `name`) is what is shown and hidden.
struct Modal {
    engine::GameObject* dim = nullptr;
    engine::GameObject* panel = nullptr;
};
Modal modal(engine::World& w, engine::GameObject& root, const std::string& name, engine::Vec2 size,
            int depth);

}  // namespace game::scene
