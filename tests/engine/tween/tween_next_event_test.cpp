/*
 * Checks the time the tween manager reports for its next event after tweens are added, delayed,
 * begun, cancelled or finished. A table pairs a description with a function that prepares two
 * objects, optionally steps the loop, and returns the time it expects, or nullopt when no event is
 * left. The loop at the end gives each case its own world, runs its function and only then asks
 * for the next event, so the answer reflects the state the case left behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/app/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"

using namespace engine;

// The clock's jump asks for the next tween event after every frame; the answer is kept from the
// tween pass, so each way a tween's next event can move (added, delayed, begun, cancelled by id, by
// object or by itself, also from inside another tween's callback) must reach it.
TEST(TweenNextEvent, FollowsEveryChangeOfTheRunningTweens) {
    struct Case {
        std::string what;
        // Sets the tweens up on objects a and b at time 0 and steps; returns the expected next event.
        std::function<std::optional<double>(World&, FrameLoop&, GameObject&, GameObject&)> run;
    };
    const Case cases[] = {
        {"nothing running",
         [](World&, FrameLoop&, GameObject&, GameObject&) -> std::optional<double> { return std::nullopt; }},
        {"a new tween starts now",
         [](World&, FrameLoop&, GameObject& a, GameObject&) -> std::optional<double> {
             // Not stepped yet, so the next event is the start itself, at the current time 0.
             tween(a).moveTo({10, 0, 0}, 1.0);
             return 0.0;
         }},
        {"a delayed tween starts after its delay",
         [](World&, FrameLoop&, GameObject& a, GameObject&) -> std::optional<double> {
             tween(a).moveTo({10, 0, 0}, 1.0).delay(0.5);
             return 0.5;
         }},
        {"a begun tween reports its end",
         [](World&, FrameLoop& loop, GameObject& a, GameObject&) -> std::optional<double> {
             tween(a).moveTo({10, 0, 0}, 1.0);
             loop.stepFixed();
             // The end counts from the creation time 0, not from the first step at 1/60 s, hence
             // exactly 1.0.
             return 1.0;
         }},
        {"cancelled by id: the other one's end",
         [](World& w, FrameLoop& loop, GameObject& a, GameObject& b) -> std::optional<double> {
             // The cancelled tween has the earlier end, so a stale answer would show up as 0.5
             // instead of 2.0.
             uint64_t first = tween(a).moveTo({10, 0, 0}, 0.5).id();
             tween(b).moveTo({10, 0, 0}, 2.0);
             loop.stepFixed();
             w.tweens().cancel(first);
             return 2.0;
         }},
        {"cancelled with its object's tweens",
         [](World& w, FrameLoop& loop, GameObject& a, GameObject& b) -> std::optional<double> {
             tween(a).moveTo({10, 0, 0}, 0.5);
             // Both tweens on a end before the one on b. If just one of them were dropped, the
             // answer would be 0.25 or 0.5.
             tween(a).scaleTo({2, 2, 2}, 0.25);
             tween(b).moveTo({10, 0, 0}, 2.0);
             loop.stepFixed();
             w.tweens().cancelAll(a);
             return 2.0;
         }},
        {"cancelled by itself",
         [](World&, FrameLoop& loop, GameObject& a, GameObject& b) -> std::optional<double> {
             // The reference is used again after another tween has been added and a frame has run,
             // so the tween must stay at the same address.
             Tween& t = tween(a).moveTo({10, 0, 0}, 0.5);
             tween(b).moveTo({10, 0, 0}, 2.0);
             loop.stepFixed();
             t.cancel();
             return 2.0;
         }},
        {"cancelled by a later tween's callback in the same pass",
         [](World&, FrameLoop& loop, GameObject& a, GameObject& b) -> std::optional<double> {
             // Created first, so the pass has already dealt with this tween and its end at 0.5
             // when the later tween's callback cancels it. The answer must still drop that end.
             Tween& early = tween(a).moveTo({10, 0, 0}, 0.5);
             tween(b).moveTo({10, 0, 0}, 2.0).onUpdate([&early](float) { early.cancel(); });
             loop.stepFixed();
             return 2.0;
         }},
        {"delayed again by a later tween's callback in the same pass",
         [](World&, FrameLoop& loop, GameObject& a, GameObject& b) -> std::optional<double> {
             Tween& waiting = tween(b).moveTo({10, 0, 0}, 0.2).delay(0.5);
             // A second delay replaces the first instead of adding to it: the start moves from 0.5
             // to 1.0, not to 1.5.
             tween(a).moveTo({10, 0, 0}, 2.0).onUpdate([&waiting](float) { waiting.delay(1.0); });
             loop.stepFixed();
             return 1.0;
         }},
        {"added by a completion runs in the same pass",
         [](World&, FrameLoop& loop, GameObject& a, GameObject& b) -> std::optional<double> {
             // The zero-length tween completes on the first step at 1/60 s, and its callback adds
             // the tween on b at that moment. An end at 1/60 + 0.75 shows the new tween has
             // already begun; if it were still waiting for a pass, its start would be reported.
             tween(a).moveTo({10, 0, 0}, 0).onComplete([&b] { tween(b).moveTo({5, 0, 0}, 0.75); });
             loop.stepFixed();
             return 1.0 / 60 + 0.75;
         }},
        {"all ended",
         [](World&, FrameLoop& loop, GameObject& a, GameObject& b) -> std::optional<double> {
             tween(a).moveTo({10, 0, 0}, 0.1);
             tween(b).moveTo({10, 0, 0}, 0.2).delay(0.1);
             // The tweens end at 0.1 and at 0.1 + 0.2 = 0.3 s, both before the run stops at 0.5.
             loop.runFor(0.5, StepMode::Jump);
             return std::nullopt;
         }},
    };
    for (const Case& c : cases) {
        World w;
        FrameLoop loop(w);
        GameObject& a = w.createObject("a");
        GameObject& b = w.createObject("b");
        std::optional<double> expected = c.run(w, loop, a, b);
        std::optional<double> next = w.tweens().nextEventTime();
        // Must stop on a mismatch, because the next lines dereference next whenever a time is
        // expected.
        ASSERT_EQ(next.has_value(), expected.has_value()) << c.what;
        if (expected) {
            EXPECT_NEAR(*next, *expected, 1e-9) << c.what;
        }
    }
}
