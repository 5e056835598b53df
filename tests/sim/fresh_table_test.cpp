// A game scene kept from game to game and put back to its first state plays the games a scene built
// for each game plays, and looks, at the first frame of a game, like a scene built for it.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>

#include "apps/trickfour-sim/simulator.h"
#include "backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/cards/card_list_text.h"
#include "game/match/auto_human.h"
#include "game/match/game_play_script.h"
#include "game/match/match_observer.h"
#include "game/rules/player.h"
#include "game/scenes/game_scene.h"

namespace {

// Compares a game scene that is reused with one built anew, in two ways: by the full trace of many
// simulated games, and by a text dump of the world after the first frame. The first way runs the
// simulator with and without fresh scenes and expects equal traces. The second seeds a world, sets
// up the table, runs one frame and describes it, then does the same on a table that has already
// played a game. Seeding comes before the setup in both cases, and the two paths must keep the
// same order of steps for their texts to match.
std::string traceOf(std::uint64_t seed, int games, bool fast, bool freshScenes, int jobs = 1) {
    std::ostringstream out;
    sim::Options o;
    o.games = games;
    o.seed = seed;
    o.fastHuman = fast;
    o.freshScenes = freshScenes;
    o.jobs = jobs;
    o.trace = &out;
    sim::Summary s = sim::run(o);
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns a string.
    EXPECT_TRUE(s.ok()) << s.failure;
    EXPECT_EQ(s.games, games);
    return out.str();
}

TEST(GameTable, AKeptSceneGameEqualsTheGameOfASceneBuiltForIt) {
    engine::setLogToStderr(false);
    struct Case {
        std::uint64_t seed;
        int games;
        bool fast;
    };
    for (const Case& c : {Case{1, 8, true}, Case{23, 8, true}, Case{5, 3, false}}) {
        const std::string fresh = traceOf(c.seed, c.games, c.fast, true);
        // Without this, two empty traces would count as equal.
        EXPECT_FALSE(fresh.empty());
        EXPECT_EQ(traceOf(c.seed, c.games, c.fast, false), fresh) << "seed " << c.seed;
        // Workers keep a scene each and play games whose numbers are not consecutive on it.
        EXPECT_EQ(traceOf(c.seed, c.games, c.fast, false, 3), fresh) << "seed " << c.seed;
    }
}

// Everything the table shows and the controller tells, written out exactly.
std::string describe(engine::World& w, game::GamePlayScript& gp) {
    std::ostringstream out;
    auto v3 = [&](engine::Vec3 v) {
        char buf[96];
        // %a writes the exact value in hexadecimal, so a position that is off by the last bit
        // still changes the text. Three doubles need at most 24 characters each, which with the
        // brackets, spaces and terminator makes 77 of the 96.
        std::snprintf(buf, sizeof buf, "(%a %a %a)", static_cast<double>(v.x), static_cast<double>(v.y),
                      static_cast<double>(v.z));
        out << buf;
    };
    out << "clock " << w.now() << " frame " << w.clock().frame() << " tweens " << w.tweens().count()
        << " pending " << w.scheduler().pendingCount() << "\n";
    // Objects are written in the world's own order, so a restart that leaves the same objects in
    // another order also fails the comparison.
    for (engine::GameObject* o : w.objects()) {
        out << o->name() << " in " << (o->parent() ? o->parent()->name() : "-") << " active "
            << o->activeSelf() << " layer " << o->layer() << " at ";
        v3(o->localPosition());
        v3(o->localEuler());
        v3(o->localScale());
        out << "\n";
        for (const auto& c : o->components()) {
            const engine::Component& component = *c;
            // typeid on a reference to a polymorphic object gives its actual class, so a swapped
            // component shows up. The casts below are independent, and one component can add the
            // parts of several.
            out << "  " << typeid(component).name() << " enabled " << c->enabled();
            if (const auto* wd = dynamic_cast<const engine::Widget*>(c.get())) {
                const engine::Color k = wd->color();
                out << " depth " << wd->depth() << " colour " << k.r << "," << k.g << "," << k.b << "," << k.a
                    << " size " << wd->size().x << "x" << wd->size().y;
            }
            if (const auto* s = dynamic_cast<const engine::Sprite*>(c.get()))
                out << " picture " << s->pictureName() << " fill " << static_cast<int>(s->fillMode()) << "/"
                    << s->fillAmount();
            if (const auto* l = dynamic_cast<const engine::Label*>(c.get())) out << " text " << l->text();
            out << "\n";
        }
    }
    out << "deal list " << game::cardListText(gp.cards(), " ") << "\n";
    // An empty seat writes no line, so a missing player also changes the text.
    for (int s = 0; s < 4; ++s)
        if (game::Player* p = gp.seat(s))
            out << "seat " << s << " " << p->mName << " " << game::cardListText(p->getCards(), " ") << "\n";
    out << "round " << gp.round() << " type " << gp.gameType() << " dealing " << gp.isDealing() << " over "
        << gp.isGameOver() << " board " << gp.isScoreBoardShowing() << "\n";
    return out.str();
}

// Call this before the scene is loaded or restarted. The new, empty preferences keep values stored
// by an earlier game from reaching the next one, and the seed fixes the random draws that follow.
void seedGame(engine::World& world, std::uint64_t seed) {
    engine::setPrefs(std::make_unique<engine::MemoryPrefs>());
    world.random().seed(seed);
}

// The flag is set once and never cleared, so an instance serves for one game.
struct GameOver : game::MatchObserver {
    void onGameOver(const std::array<float, 4>&, int) override { over = true; }
    bool over = false;
};

TEST(GameTable, ARestartedTableIsTheTableASceneBuiltForTheGameStartsWith) {
    engine::setLogToStderr(false);
    constexpr std::uint64_t SEED = 77;
    std::string built;
    {
        // The block destroys this world and its backend before the second world is made; only the
        // text survives.
        engine::World w;
        seedGame(w, SEED);
        backends::HeadlessBackend backend(w);
        w.scenes().registerScene(game::GAME_SCENE, game::buildGameScene);
        w.scenes().loadSceneNow(game::GAME_SCENE);
        auto* gp = w.find(game::GAME_SCENE)->getComponent<game::GamePlayScript>();
        w.runFrame(engine::FIXED_FRAME_SECONDS);
        built = describe(w, *gp);
    }
    engine::World w;
    // A seed other than SEED, so the game played first is not the one the restarted table has to
    // match.
    seedGame(w, 3);
    backends::HeadlessBackend backend(w);
    w.scenes().registerScene(game::GAME_SCENE, game::buildGameScene);
    w.scenes().loadSceneNow(game::GAME_SCENE);
    engine::GameObject* controller = w.find(game::GAME_SCENE);
    auto* gp = controller->getComponent<game::GamePlayScript>();
    GameOver end;
    gp->addObserver(&end);
    auto& human = controller->addComponent<game::AutoHuman>(*gp, true);
    ASSERT_TRUE(backend.runUntil([&] { return end.over; }, 7200));
    // The observer lives on this test's stack and is destroyed before the world, so the controller
    // must not keep a pointer to it.
    gp->removeObserver(&end);
    const std::string played = describe(w, *gp);
    // The description lists every component, and the freshly built scene has no AutoHuman, so a
    // leftover one would make the texts differ.
    controller->destroyComponent(human);

    seedGame(w, SEED);
    // The description starts with the clock, the frame number and the counts of tweens and pending
    // tasks, so the restart has to put these back as well as the table.
    gp->restartOnFreshTable();
    w.runFrame(engine::FIXED_FRAME_SECONDS);
    const std::string restarted = describe(w, *gp);
    // If the played table read the same as the built one, the equality below would prove nothing.
    EXPECT_NE(played, built);  // the description sees what a game changes
    EXPECT_EQ(restarted, built);
}

}  // namespace
