/*
 * Pins the order in which components get their start() when one of them has been waiting,
 * disabled, on an active object. The fixture runs three frames so that its component is already
 * waiting; each case then changes flags or parents, may let a rival arrive, and runs more frames.
 * Starters append their tags to one journal, so its order is the start order. Several cases turn
 * on whether a frame runs between two changes. The second test checks that waiting alone gives the
 * world no work for its next frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Writes its start() into a shared journal; nothing else.
class Starter : public Component {
public:
    Starter(std::vector<std::string>& log, std::string tag) : mLog(log), mTag(std::move(tag)) {
        // The second test expects no work for the next frame once this component has started, so
        // it must not ask for updates.
        setReceivesUpdates(false);
    }
    void start() override { mLog.push_back(mTag); }

private:
    std::vector<std::string>& mLog;
    std::string mTag;
};

// A world with a component "a" that waits, disabled, on an active object under a parent.
struct Waiting {
    // Declared before the world, so it is destroyed after it: the components hold a reference to
    // this journal. The order of the members below matters too, since addDisabled() uses holder
    // and log while a is being initialised.
    std::vector<std::string> log;
    World w;
    GameObject& parent;
    GameObject& holder;
    GameObject& shelf;  // inactive
    Starter& a;
    double t = 0;
    Waiting()
        : parent(w.createObject("parent")),
          holder(w.createObject("holder", &parent)),
          shelf(w.createObject("shelf")),
          a(addDisabled()) {
        shelf.setActive(false);
        // These frames pass while a is disabled, so a later arrival finds it already waiting.
        frames(3);
    }
    Starter& addDisabled() {
        Starter& s = holder.addComponent<Starter>(log, "a");
        // Disabled before any frame can run, so start() is still owed when the frames begin.
        s.setEnabled(false);
        return s;
    }
    void frames(int n) {
        // Time carries on from call to call: the constructor's three frames bring t to about 0.3,
        // so a case's first frame runs at about 0.4.
        for (int i = 0; i < n; ++i) w.runFrame(t += 0.1);
    }
    Starter& added(const char* tag) { return w.createObject(tag).addComponent<Starter>(log, tag); }
};

}  // namespace

// Which component starts first, when the one that waited is let go around others that arrive: it
// keeps its place in the queue while it waits on an active object, and loses it when its object
// goes inactive for a frame.
TEST(StartQueue, AWaitingComponentStartsInItsPlaceOrAfterLosingIt) {
    struct Case {
        const char* what;
        void (*act)(Waiting&);
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"enabled after another arrived: it started waiting first",
         [](Waiting& s) {
             s.added("b");
             s.a.setEnabled(true);
             s.frames(1);
         },
         {"a", "b"}},
        {"its object inactive for a frame: queued again behind the other",
         [](Waiting& s) {
             s.holder.setActive(false);
             // Frames must run while holder is inactive for a to lose its place; with none in
             // between, the order is that of the next case.
             s.frames(2);
             s.added("b");
             s.holder.setActive(true);
             s.a.setEnabled(true);
             s.frames(1);
         },
         {"b", "a"}},
        {"its object off and on again within one frame: keeps its place",
         [](Waiting& s) {
             s.holder.setActive(false);
             s.holder.setActive(true);
             s.added("b");
             s.a.setEnabled(true);
             s.frames(1);
         },
         {"a", "b"}},
        {"its parent deactivated and activated again on a later frame",
         [](Waiting& s) {
             // The holder's own flag stays on here: an inactive ancestor is enough to cost a its
             // place.
             s.parent.setActive(false);
             s.frames(1);
             s.added("b");
             s.frames(1);
             s.parent.setActive(true);
             s.a.setEnabled(true);
             s.frames(1);
         },
         {"b", "a"}},
        {"moved under an inactive parent for a frame and back",
         [](Waiting& s) {
             s.holder.setParent(&s.shelf);
             s.frames(1);
             s.added("b");
             s.holder.setParent(&s.parent);
             s.a.setEnabled(true);
             s.frames(1);
         },
         {"b", "a"}},
        {"enabled, disabled and enabled again over frames: starts once",
         [](Waiting& s) {
             s.a.setEnabled(true);
             // No frame runs between these two calls, so the first enabling starts nothing. The
             // single "a" comes from the later one, and the extra frame after it must not add a
             // second.
             s.a.setEnabled(false);
             s.frames(2);
             s.a.setEnabled(true);
             s.frames(2);
         },
         {"a"}},
        {"enabled by another component's start",
         [](Waiting& s) {
             struct Enabler : Component {
                 Starter* target = nullptr;
                 void start() override { target->setEnabled(true); }
             };
             s.w.createObject("e").addComponent<Enabler>().target = &s.a;
             s.frames(1);
             EXPECT_TRUE(s.log.empty());  // woken during the pass: starts on the next frame
             s.frames(1);
         },
         {"a"}},
        {"destroyed while waiting: never starts",
         [](Waiting& s) {
             s.w.destroy(s.holder);
             s.frames(1);
             s.added("b");
             s.frames(2);
         },
         {"b"}},
        {"still disabled: nothing starts however long",
         [](Waiting& s) {
             s.added("b").setEnabled(false);
             s.frames(5);
         },
         {}},
    };
    for (const Case& c : cases) {
        Waiting s;
        // Each case gets a fresh world and journal; an empty journal here shows that the
        // constructor's frames did not start a.
        ASSERT_TRUE(s.log.empty()) << c.what;
        c.act(s);
        EXPECT_EQ(s.log, c.expected) << c.what;
    }
}

TEST(StartQueue, AWaitingComponentIsNoWorkForTheNextFrameUntilItMayStart) {
    Waiting s;
    EXPECT_FALSE(s.w.hasNextFrameWork());
    EXPECT_EQ(s.w.nextEventTime(), std::nullopt);
    s.a.setEnabled(true);
    EXPECT_TRUE(s.w.hasNextFrameWork());
    s.frames(1);
    EXPECT_EQ(s.log, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(s.w.hasNextFrameWork());

    Starter& b = s.added("b");
    b.setEnabled(false);
    EXPECT_FALSE(s.w.hasNextFrameWork());  // queued, but disabled
    s.frames(1);
    EXPECT_FALSE(s.w.hasNextFrameWork());
    s.holder.setActive(false);
    s.holder.setActive(true);
    EXPECT_FALSE(s.w.hasNextFrameWork());  // a has started; b is still disabled
    b.setEnabled(true);
    EXPECT_TRUE(s.w.hasNextFrameWork());
}
