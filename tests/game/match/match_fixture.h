#pragma once
// A game scene on the headless backend with a recording observer, for the match and table tests,
// and helpers to reach the table: seats, card screen points for scripted pointer input, and the check
// that every card is in exactly one place.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/resources/resources.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "game/cards/card_template.h"
#include "game/match/auto_human.h"
#include "game/match/game_play_script.h"
#include "game/match/match_observer.h"
#include "game/scenes/game_scene.h"
#include "game/table/drag_drop_item_ex.h"

namespace game::testing {

// One frame of the stepped clock, and the slack a wait may land late by (waits end on the frame grid).
inline constexpr double FRAME = 1.0 / 60.0;
inline constexpr double SLACK = FRAME + 1e-6;

struct Recorder : MatchObserver {
    struct Play {
        int seat;
        SUIT suit;
        RANK rank;
        double time;
        const Card* card;
    };
    engine::World* world = nullptr;
    std::vector<std::array<CardList, 4>> deals;
    std::vector<std::size_t> dealPlayStart;  // index into plays at each deal
    std::vector<double> dealTimes, chooserTimes, humanTurnTimes;
    std::vector<bool> humanTurnLeads;
    std::vector<std::pair<int, int>> bids;
    std::vector<Play> plays;
    std::vector<int> trickWinners;
    std::vector<double> trickTimes;
    struct Score {
        int seat, bid, tricks;
        float score;
    };
    std::vector<Score> scores;
    std::vector<std::array<float, 4>> gameTotals;
    std::vector<int> gameWinners;

    double now() const { return world ? world->now() : 0; }
    void onDealt(int, const std::array<CardList, 4>& hands) override {
        deals.push_back(hands);
        dealPlayStart.push_back(plays.size());
        dealTimes.push_back(now());
    }
    void onBidChooserOpened() override { chooserTimes.push_back(now()); }
    void onBid(int seat, std::int32_t bid) override { bids.emplace_back(seat, bid); }
    void onHumanTurn(bool isLeading) override {
        humanTurnTimes.push_back(now());
        humanTurnLeads.push_back(isLeading);
    }
    void onPlay(int seat, const Card& card) override {
        plays.push_back({seat, card.suit(), card.rank(), now(), &card});
    }
    void onTrick(int winner) override {
        trickWinners.push_back(winner);
        trickTimes.push_back(now());
    }
    void onScore(int seat, std::int32_t bid, std::int32_t tricks, float score) override {
        scores.push_back({seat, bid, tricks, score});
    }
    void onGameOver(const std::array<float, 4>& totals, int winner) override {
        gameTotals.push_back(totals);
        gameWinners.push_back(winner);
    }
};

// How the human seat is played: the auto human confirms the bid 1 s after the chooser opens and
// leaves each card to the turn time-out (TimeOut) or plays that card at once (Fast); None leaves
// everything to the test.
enum class Human { TimeOut, Fast, None };

class MatchFixture {
public:
    explicit MatchFixture(std::uint64_t seed = 1, bool fast = false)
        : MatchFixture(seed, fast ? Human::Fast : Human::TimeOut) {}
    MatchFixture(std::uint64_t seed, Human human) : backend(world), fastHuman(human == Human::Fast) {
        engine::setLogToStderr(false);
        engine::setPrefs(std::make_unique<engine::MemoryPrefs>());
        engine::resources().setAssetFolder(std::nullopt);
        world.random().seed(seed);  // the deck's build shuffle too: the same seed deals the same hands
        recorder.world = &world;
        world.scenes().registerScene(GAME_SCENE, buildGameScene);
        world.scenes().loadSceneNow(GAME_SCENE);
        attach(human);
    }
    ~MatchFixture() { engine::setLogToStderr(true); }

    // Finds the scene's controller again (after a scene load) and hooks the recorder and human to it.
    void attach(Human human) {
        controller = world.find(GAME_SCENE)->getComponent<GamePlayScript>();
        controller->addObserver(&recorder);
        this->human =
            human == Human::None
                ? nullptr
                : &world.find(GAME_SCENE)->addComponent<AutoHuman>(*controller, human == Human::Fast);
    }

    bool runUntil(const std::function<bool()>& done, double seconds = 60) {
        return backend.runUntil(done, seconds);
    }
    void runFor(double seconds) { backend.runFor(seconds); }
    // Runs until engine time reaches `time` (the frame at that time has run).
    void runTo(double time) {
        if (time > world.now()) backend.runFor(time - world.now());
    }
    double now() const { return world.now(); }

    GamePlayScript& gp() { return *controller; }
    Player& seat(int s) { return *controller->seat(s); }
    CardList& hand(int s) { return seat(s).getCards(); }
    bool runUntilHumanTurn(double seconds = 60) {
        return runUntil([&] { return controller->isHumanTurn(); }, seconds);
    }

    // --- Pointer input in screen pixels ---
    engine::UIRoot& uiRoot() { return *world.find("GameScreen")->getComponent<engine::UIRoot>(); }
    engine::Vec2 toScreen(engine::Vec3 ui) { return uiRoot().uiToScreen(ui); }
    // A screen point over the card that the pointer router gives to that card (neighbours in a fan
    // overlap it, so the point is searched around the card's centre).
    std::optional<engine::Vec2> pointOn(const Card& card) {
        engine::Vec3 c = card.gameObject().worldPosition();
        for (float dy : {0.0f, 30.0f, -30.0f, 50.0f})
            for (float dx : {0.0f, -12.0f, -24.0f, -36.0f, 12.0f, 24.0f, 36.0f}) {
                engine::Vec3 p{c.x + dx, c.y + dy, c.z};
                if (engine::PointerRouter::hitTest(world, p) == &card.gameObject()) return toScreen(p);
            }
        return std::nullopt;
    }
    // Presses the card with `pointer` at `time`, moves in `steps` moves one frame apart to the UI
    // point `to` and, when `release`, lets go there on the next frame. Returns the time of the last event.
    double dragCard(const Card& card, engine::Vec3 to, double time, int pointer = 0, int steps = 4,
                    bool release = true) {
        std::optional<engine::Vec2> from = pointOn(card);
        EXPECT_TRUE(from) << "no point of the screen reaches " << card.gameObject().name();
        if (!from) return time;
        engine::Vec2 target = toScreen(to);
        backend.press(time, pointer, *from);
        double t = time;
        for (int i = 1; i <= steps; ++i) {
            t += FRAME;
            float k = static_cast<float>(i) / static_cast<float>(steps);
            backend.move(t, pointer, *from + (target - *from) * k);
        }
        if (release) {
            t += FRAME;
            backend.release(t, pointer, target);
        }
        return t;
    }

    // --- The table ---
    // Every card object of the scene.
    CardList allCards() {
        CardList out;
        for (engine::GameObject* o : world.objects())
            if (Card* c = o->getComponent<Card>()) out.push_back(c);
        return out;
    }
    // The 52 cards are each exactly once in the hands and `elsewhere` (the table and the piles).
    void expectEachCardOnce(const CardList& elsewhere, const std::string& when = "") {
        std::map<const Card*, int> seen;
        for (int s = 0; s < 4; ++s)
            for (const Card* c : hand(s)) ++seen[c];
        for (const Card* c : elsewhere) ++seen[c];
        CardList cards = allCards();
        EXPECT_EQ(cards.size(), 52u) << when;
        for (const Card* c : cards) EXPECT_EQ(seen[c], 1) << c->gameObject().name() << " " << when;
        EXPECT_EQ(seen.size(), 52u) << when;
    }
    // The cards played since the last deal was dealt, from the recorder (the trick and the piles).
    CardList playedThisDeal() {
        CardList out;
        std::size_t first = recorder.dealPlayStart.empty() ? 0 : recorder.dealPlayStart.back();
        for (std::size_t i = first; i < recorder.plays.size(); ++i)
            out.push_back(const_cast<Card*>(recorder.plays[i].card));
        return out;
    }
    DragDropItemEx& drag(const Card& card) { return *card.gameObject().getComponent<DragDropItemEx>(); }
    // Plays the human's turns with the time-out's card until the human is to follow holding at least
    // one card it may not play; then the hand has settled in its slots.
    bool playUntilAFollowWithIllegalCards() {
        for (int turn = 0; turn < 80; ++turn) {
            if (!runUntilHumanTurn(120)) return false;
            bool leading = controller->trickCards().empty();
            if (!leading && !seat(0).getThrowableAndNonThrowableCards(false).mNonThrowableCards.empty()) {
                runFor(0.35);
                return true;
            }
            controller->onCardDroppedByPlayer(seat(0).getRandomThrowCardOnTimeUp(leading));
        }
        return false;
    }

    engine::World world;
    backends::HeadlessBackend backend;
    bool fastHuman;
    Recorder recorder;
    GamePlayScript* controller = nullptr;
    AutoHuman* human = nullptr;
};

inline bool near(engine::Vec3 a, engine::Vec3 b, float eps = 0.01f) {
    return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps && std::abs(a.z - b.z) <= eps;
}
inline engine::Color mix(engine::Color a, engine::Color b, float t) {
    return {engine::lerp(a.r, b.r, t), engine::lerp(a.g, b.g, t), engine::lerp(a.b, b.b, t),
            engine::lerp(a.a, b.a, t)};
}
// The picture on a card's plate: the front while face up, the chosen back while face down.
inline std::string plate(const Card* card) {
    return card->gameObject()
        .findChild(CardElements::CARD_BACK)
        ->getComponent<engine::Sprite>()
        ->pictureName();
}

inline bool near(engine::Color a, engine::Color b, float eps = 1e-4f) {
    return std::abs(a.r - b.r) <= eps && std::abs(a.g - b.g) <= eps && std::abs(a.b - b.b) <= eps &&
           std::abs(a.a - b.a) <= eps;
}

}  // namespace game::testing
