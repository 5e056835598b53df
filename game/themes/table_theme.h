#pragma once
// Shows the stored theme choices on the table: the table sprite takes the chosen background picture,
// and face-down cards show the chosen card back: the card renderer keeps its fixed back sprite and
// is told which picture to show for it.

#include <string>

#include "engine/core/component.h"

namespace engine {
class Sprite;
}

namespace game {

class TableTheme : public engine::Component {
public:
    TableTheme() { setReceivesUpdates(false); }
    explicit TableTheme(engine::Sprite* table) : mTable(table) { setReceivesUpdates(false); }

    void start() override { apply(); }

    // Reads the stored choices again and shows them (scene start and after a tile is chosen).
    void apply();
    // Hands the chosen back to the renderer and draws the deck's face-down cards again.
    void reskinCardBacks();

    const std::string& cardBackPicture() const { return mCardBack; }

    engine::Sprite* mTable = nullptr;

private:
    std::string mCardBack;
};

}  // namespace game
