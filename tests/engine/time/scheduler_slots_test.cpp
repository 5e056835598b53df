/*
 * Exercises delayed calls at two levels: directly on a Scheduler, and through a component's named
 * operations driven by a frame loop. The direct tests schedule labelled calls, cancel some, run
 * the scheduler up to chosen times and compare the labels that ran and the number still pending.
 * The last test goes through invoke, after and cancelInvoke in a World, where the loop moves time
 * forward.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/time/scheduler.h"

using namespace engine;

namespace {

// Pending calls reuse the slots of the calls that ran or were cancelled: what runs, and in which
// order, must not depend on which slot a call got.
struct Recorder {
    Scheduler s;
    std::vector<std::string> ran;
    // Schedules a call that appends its label to ran, and returns the id needed to cancel it. The
    // callback holds this, so the Recorder must stay in place until its calls have run or been
    // dropped.
    Scheduler::Id at(double due, const std::string& label, const Component* owner = nullptr,
                     const void* tag = nullptr) {
        return s.schedule(
            due, [this, label] { ran.push_back(label); }, {}, owner, tag);
    }
};

// Made-up addresses with no component behind them: they serve purely as distinct keys to match
// calls by.
const Component* const OWNER_A = reinterpret_cast<const Component*>(0x1000);
const Component* const OWNER_B = reinterpret_cast<const Component*>(0x2000);
// Calls are tagged with the address of these, not their value, so two separate objects are needed.
const int TAG_X = 1;
const int TAG_Y = 2;

}  // namespace

TEST(SchedulerSlots, OrderAndCancellationSurviveSlotReuse) {
    struct Case {
        const char* what;
        // A plain function pointer, so the case lambdas capture nothing and do all their work
        // through the Recorder passed in.
        void (*act)(Recorder&);
        std::vector<std::string> expected;
        std::size_t pendingAfter;
    };
    const std::vector<Case> cases = {
        {"same due time runs in arrival order, also in reused slots",
         [](Recorder& r) {
             Scheduler::Id a = r.at(1.0, "a");
             r.at(1.0, "b");
             r.s.cancel(a);       // frees the first slot
             r.at(1.0, "c");      // takes it again, yet arrived last
             r.at(0.5, "early");  // a new slot
             r.s.runDue(2.0);
         },
         {"early", "b", "c"},
         0},
        {"a cancelled call's id does not cancel the call that took its slot",
         [](Recorder& r) {
             Scheduler::Id a = r.at(1.0, "a");
             r.s.cancel(a);
             r.at(1.0, "b");  // in a's slot
             r.s.cancel(a);   // stale: nothing to cancel
             r.s.runDue(1.0);
         },
         {"b"},
         0},
        {"a call that ran leaves a stale queue entry that never runs the slot's next call early",
         [](Recorder& r) {
             r.at(0.0, "first");
             r.s.runDue(0.0);
             r.at(3.0, "later");  // in the freed slot
             r.s.runDue(1.0);
             r.s.runDue(3.0);
         },
         {"first", "later"},
         0},
        {"cancel by owner and tag leaves other tags and owners",
         [](Recorder& r) {
             r.at(1.0, "ax", OWNER_A, &TAG_X);
             r.at(1.0, "ay", OWNER_A, &TAG_Y);
             r.at(1.0, "bx", OWNER_B, &TAG_X);
             r.at(1.0, "ax2", OWNER_A, &TAG_X);
             // All four calls share one due time, so only the owner and tag pair tells them apart:
             // ax and ax2 match both, ay differs in tag and bx in owner.
             r.s.cancelTagged(OWNER_A, &TAG_X);
             r.s.runDue(1.0);
         },
         {"ay", "bx"},
         0},
        {"cancel by owner takes every tag, and untagged calls, of that owner only",
         [](Recorder& r) {
             r.at(1.0, "ax", OWNER_A, &TAG_X);
             r.at(1.0, "a", OWNER_A);
             r.at(1.0, "bx", OWNER_B, &TAG_X);
             r.s.cancelOwned(OWNER_A);
             r.s.runDue(1.0);
         },
         {"bx"},
         0},
        {"a call scheduled while calls run waits for the next run, even in a freed slot",
         [](Recorder& r) {
             r.s.schedule(1.0, [&r] {
                 r.ran.push_back("outer");
                 r.at(1.0, "inner");  // due now, in outer's freed slot
             });
             r.s.runDue(1.0);
             // Marks the border between two runs at the same time. Had inner run in the first one,
             // the list would read outer, inner, | instead.
             r.ran.push_back("|");
             r.s.runDue(1.0);
         },
         {"outer", "|", "inner"},
         0},
        {"cancelled and not yet due calls are counted right",
         [](Recorder& r) {
             Scheduler::Id a = r.at(1.0, "a");
             r.at(2.0, "b");
             r.at(3.0, "c");
             r.s.cancel(a);
             // Of three calls, a is cancelled and b runs at 2.0, which leaves c, due at 3.0, as
             // the one pending.
             r.s.runDue(2.0);
         },
         {"b"},
         1},
    };
    for (const Case& c : cases) {
        // A new Recorder for each case, so no slots or labels carry over from the case before.
        Recorder r;
        c.act(r);
        EXPECT_EQ(r.ran, c.expected) << c.what;
        EXPECT_EQ(r.s.pendingCount(), c.pendingAfter) << c.what;
    }
}

TEST(SchedulerSlots, PendingByTagSeesOnlyLiveCallsAndTheNextDueSkipsCancelledOnes) {
    Scheduler s;
    // Shared with the first call only; the second gets an empty pointer and counts as live without
    // one.
    auto flag = std::make_shared<bool>(true);
    s.schedule(
        1.0, [] {}, flag, OWNER_A, &TAG_X);
    Scheduler::Id y = s.schedule(
        0.5, [] {}, {}, OWNER_A, &TAG_Y);
    EXPECT_TRUE(s.isPending(OWNER_A, &TAG_X));
    EXPECT_TRUE(s.isPending(OWNER_A, &TAG_Y));
    EXPECT_FALSE(s.isPending(OWNER_B, &TAG_X));
    EXPECT_EQ(s.nextDue(0.0), 0.5);
    s.cancel(y);
    EXPECT_FALSE(s.isPending(OWNER_A, &TAG_Y));
    EXPECT_EQ(s.nextDue(0.0), 1.0);
    *flag = false;  // the owner is gone
    EXPECT_FALSE(s.isPending(OWNER_A, &TAG_X));
    EXPECT_FALSE(s.isPending(OWNER_A));
    // Neither call ever ran: one was cancelled and the other lost its flag, so no due time is left
    // to report.
    EXPECT_EQ(s.nextDue(0.0), std::nullopt);
}

namespace {

class Named : public Component {
public:
    Named() {
        named("a", [this] { ran.push_back("a"); });
        named("b", [this] { ran.push_back("b"); });
    }
    std::vector<std::string> ran;
};

}  // namespace

TEST(SchedulerSlots, DelayedCallsByNameCancelByNameAndRunTheOperationAsItIsThen) {
    World w;
    FrameLoop loop(w);
    Named& n = w.createObject("n").addComponent<Named>();
    Named& other = w.createObject("other").addComponent<Named>();
    n.invoke("a", 0.5);
    n.invoke("b", 0.5);
    n.invoke("a", 1.0);
    other.invoke("a", 0.5);
    n.after(0.5, [&n] { n.ran.push_back("after"); });
    EXPECT_TRUE(n.isInvoking(""));  // the unnamed call
    n.cancelInvoke("a");            // both of n's "a" calls, not other's
    EXPECT_FALSE(n.isInvoking("a"));
    EXPECT_TRUE(other.isInvoking("a"));
    // Scheduled before "a" is replaced but due after it, so the label a2 shows that the name is
    // looked up when the call runs.
    n.invoke("a", 2.0);
    // Replaced after scheduling: the call runs the operation registered when it comes due.
    n.named("a", [&n] { n.ran.push_back("a2"); });
    loop.runFor(3.0, StepMode::Jump);
    // At 0.5 b and the unnamed call run in the order they were scheduled; the surviving "a"
    // follows at 2.0.
    EXPECT_EQ(n.ran, (std::vector<std::string>{"b", "after", "a2"}));
    EXPECT_EQ(other.ran, (std::vector<std::string>{"a"}));
    n.invoke("a", 1.0);
    n.invoke("b", 1.0);
    n.cancelInvoke("");  // every call of n
    EXPECT_FALSE(n.isInvoking());
}
