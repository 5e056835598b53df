#pragma once
// The last trick taken, shown on request: while L is held or a seat's won pile is pressed, the four
// cards of the trick taken last lie where they were played, each with the name of its seat, and the
// card that took it is marked. It draws over the table without taking the pointer or stopping the
// match: play goes on beneath it, and it changes nothing in the match.

#include <array>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "game/cards/card.h"
#include "game/match/match_observer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace game {

class GamePlayScript;

class LastTrick : public engine::Component, public MatchObserver {
public:
    explicit LastTrick(GamePlayScript& gp);
    void awake() override;
    void onDestroy() override;
    void update() override;

    struct Play {
        SUIT suit = SUIT::Club;
        RANK rank = RANK::Two;
        bool played = false;
    };
    // The trick taken last in this deal (by table place), and its taker; nullopt before the first.
    const std::array<Play, 4>& plays() const { return mLast; }
    std::optional<int> winner() const { return mWinner; }
    bool isShowing() const { return mShowing; }
    // What the panel's title says: who took the trick, by the seat's name as the table shows it.
    std::string title() const;
    // A won pile pressed (true) or let go.
    void setPilePressed(bool pressed) { mPilePressed = pressed; }

    void onDealt(int deal, const std::array<CardList, 4>& hands) override;
    void onPlay(int seat, const Card& card) override;
    void onTrick(int winner) override;

    // The views, made by the scene: the panel (inactive), and per table place the card's plate, its
    // rank, its picture, the seat's name and the taker's mark; the seats' name labels to read.
    struct CardView {
        engine::GameObject* root = nullptr;
        engine::Label* rank = nullptr;
        engine::Sprite* picture = nullptr;
        engine::Sprite* suit = nullptr;
        engine::Label* seatName = nullptr;
        engine::GameObject* takerMark = nullptr;
    };
    engine::GameObject* mPanel = nullptr;
    engine::Label* mTitle = nullptr;  // "Last trick: NAME took it"
    std::array<CardView, 4> mCards{};
    std::array<const engine::Label*, 4> mSeatNames{};

private:
    void show(bool on);
    void fill();

    GamePlayScript& mGp;
    std::array<Play, 4> mCurrent{};
    std::array<Play, 4> mLast{};
    std::optional<int> mWinner;
    bool mPilePressed = false;
    bool mShowing = false;
};

}  // namespace game
