#pragma once
// "Play with friends" on the title screen: the player's name, "New table" (a private table whose code
// the game scene shows) and "Join table" with a code typed, pasted or keyed in on screen. A code that
// is not one is refused here with its message; what the last attempt at a table ended with (no such
// table, full, already playing, no answer) is shown when the panel opens again.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/frontend/dialog.h"
#include "game/frontend/text_entry.h"

namespace engine {
class Label;
class TextField;
class World;
}  // namespace engine

namespace game {

class FriendsPanel : public Dialog {
public:
    static constexpr const char* BAD_CODE = "A table code has 6 letters and digits, like K7M-2QX";

    void show() override;
    void hide(bool notify = true) override;
    void showMessage(const std::string& text);
    void onNewTable();
    void onJoinTable();
    const std::string& message() const { return mMessageText; }

    // Scene set-up.
    scene::NameControl mName;
    engine::TextField* mCode = nullptr;
    engine::Label* mMessage = nullptr;
    // Starts the game scene (after the request is set).
    std::function<void()> mStartTable;
    // What was typed as a code (case, spaces and dashes aside), or nothing when it is not one.
    std::function<std::optional<std::string>(std::string_view)> mReadCode;

private:
    std::string mMessageText;
};

// Builds the panel (hidden) under `root` and adds its dialog to `controller`.
FriendsPanel& friendsPanel(engine::World& w, engine::GameObject& root, engine::GameObject& controller,
                           int depth);

}  // namespace game
