#pragma once
// Shows the stored theme choices on the table: the table sprite takes the chosen background picture,
// and face-down cards show the chosen card back. The card renderer always lays its fixed back sprite
// on a face-down card; each frame this component puts the chosen back in its place on every card the
// renderer has turned down since, so the renderer stays as it is and the choice still shows.

#include <string>

#include "engine/core/component.h"

namespace engine {
class Sprite;
}

namespace game {

class TableTheme : public engine::Component {
public:
    TableTheme() = default;
    explicit TableTheme(engine::Sprite* table) : mTable(table) {}

    void start() override { apply(); }
    void update() override { reskinCardBacks(); }

    // Reads the stored choices again and shows them (scene start and after a tile is chosen).
    void apply();
    // Puts the chosen back on every card of the deck that shows the renderer's fixed back.
    void reskinCardBacks();

    const std::string& cardBackPicture() const { return mCardBack; }

    engine::Sprite* mTable = nullptr;

private:
    std::string mCardBack;
};

}  // namespace game
