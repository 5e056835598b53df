#pragma once
// The waiting panel of a private table on the game scene: the table's code, large, the people who
// have sat down (avatar and name, the owner marked), a line of news, "Start" for the owner once two
// or more are in, and "Leave". The online match fills it in as people come and go.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game/frontend/dialog.h"

namespace engine {
class GameObject;
class Label;
class Sprite;
class World;
}  // namespace engine

namespace game {

class TablePanel : public Dialog {
public:
    static constexpr std::size_t ROWS = 4;
    struct Seat {
        std::string name;
        int avatar = 1;
        bool owner = false;
        bool self = false;
    };

    // Shows the panel with the code as people read it ("K7M-2QX").
    void showTable(const std::string& code);
    void showSeats(const std::vector<Seat>& seats);
    void showStart(bool shown);
    void showMessage(const std::string& text);

    // What it shows (tests, traces).
    const std::string& codeText() const { return mCodeText; }
    std::vector<std::string> names() const;
    bool startShown() const;
    const std::string& message() const { return mMessageText; }

    // Scene set-up.
    engine::Label* mCode = nullptr;
    std::array<engine::Sprite*, ROWS> mAvatars{};
    std::array<engine::Label*, ROWS> mNames{};
    engine::Label* mMessage = nullptr;
    engine::GameObject* mStart = nullptr;
    std::function<void()> mOnStart;
    std::function<void()> mOnLeave;

private:
    std::string mCodeText;
    std::string mMessageText;
    std::vector<std::string> mShownNames;
};

// Builds the panel (hidden) under `root` and adds its dialog to `controller`.
TablePanel& tablePanel(engine::World& w, engine::GameObject& root, engine::GameObject& controller, int depth);

}  // namespace game
