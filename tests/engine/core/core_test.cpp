/*
 * Exercises the core of the engine through a World: component lifecycle, named messages,
 * transforms, finding objects, singletons, scene changes and scene restart. Most tests create a
 * world, act on its objects, step it with runFrame at rising absolute times, and compare the
 * result. Recorder turns callbacks into strings in a journal owned by the test, so a single
 * comparison checks both which calls came and their order. Changes such as setActive show at once,
 * while a scene asked for with loadScene arrives only at the end of a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/singleton.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

using namespace engine;

namespace {

// Records its lifecycle calls into a shared journal.
class Recorder : public Component {
public:
    // The journal is held by reference, so it must be declared before the world: onDisable and
    // onDestroy may still write to it while the world is torn down.
    explicit Recorder(std::vector<std::string>& log, std::string tag = "r")
        : mLog(log), mTag(std::move(tag)) {
        // The same name serves sendMessage, which calls it at once, and invoke, which calls it
        // after a delay.
        named("ping", [this] { mLog.push_back(mTag + ".ping"); });
    }
    void awake() override { mLog.push_back(mTag + ".awake"); }
    void onEnable() override { mLog.push_back(mTag + ".enable"); }
    void start() override { mLog.push_back(mTag + ".start"); }
    void update() override { mLog.push_back(mTag + ".update"); }
    void onDisable() override { mLog.push_back(mTag + ".disable"); }
    void onDestroy() override { mLog.push_back(mTag + ".destroy"); }
    void onApplicationPause(bool p) override { mLog.push_back(mTag + (p ? ".pause" : ".resume")); }

private:
    std::vector<std::string>& mLog;
    std::string mTag;
};

}  // namespace

TEST(Lifecycle, CallsComeInFrameOrder) {
    std::vector<std::string> log;  // outlives the world, whose teardown still reports
    World w;
    GameObject& o = w.createObject("o");
    o.addComponent<Recorder>(log);
    EXPECT_EQ(log, (std::vector<std::string>{"r.awake", "r.enable"}));
    // The first frame gives start and then update; the second gives update alone, since start runs
    // once.
    w.runFrame(0.1);
    w.runFrame(0.2);
    o.setActive(false);
    w.runFrame(0.3);  // no update while inactive
    // Showing the object again reports only enable. Awake and start are not repeated, which the
    // expected list below pins down.
    o.setActive(true);
    w.setApplicationPaused(true);
    w.destroy(o);
    w.runFrame(0.4);
    EXPECT_EQ(log, (std::vector<std::string>{"r.awake", "r.enable", "r.start", "r.update", "r.update",
                                             "r.disable", "r.enable", "r.pause", "r.disable", "r.destroy"}));
    EXPECT_EQ(w.objectCount(), 0u);
}

TEST(Lifecycle, ComponentOnInactiveObjectWakesWhenActivated) {
    std::vector<std::string> log;  // outlives the world, whose teardown still reports
    World w;
    GameObject& parent = w.createObject("parent");
    // The child stays active in itself and is held back only by its parent, so even awake must
    // wait until the parent is shown.
    parent.setActive(false);
    GameObject& child = w.createObject("child", &parent);
    child.addComponent<Recorder>(log);
    EXPECT_TRUE(log.empty());
    parent.setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r.awake", "r.enable"}));
}

TEST(Messages, ReachEveryComponentAndUnknownNamesAreLogged) {
    std::vector<std::string> log;  // outlives the world, whose teardown still reports
    World w;
    GameObject& o = w.createObject("o");
    o.addComponent<Recorder>(log, "a");
    o.addComponent<Recorder>(log, "b");
    log.clear();
    // The result is the number of components that answered: two here, and zero for the unknown
    // name below, which is also logged.
    EXPECT_EQ(o.sendMessage("ping"), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a.ping", "b.ping"}));
    LogCapture cap;
    EXPECT_EQ(o.sendMessage("noSuchThing"), 0);
    EXPECT_TRUE(cap.contains("noSuchThing"));
}

namespace {
// A named operation that replaces itself while it runs, and one registered while another runs.
class SelfReplacing : public Component {
public:
    SelfReplacing() {
        // Registering "step" again replaces the very function that is running. The string of 40
        // characters is too long for the in-place buffer of common standard libraries, so it lives
        // on the heap, and reading it afterwards would show captures freed too early.
        named("step", [this, tag = std::string(40, 'a')] {
            named("step", [this] { calls.push_back("second"); });
            named("added", [this] { calls.push_back("added"); });
            calls.push_back("first " + std::to_string(tag.size()));  // its captures are still there
        });
    }
    std::vector<std::string> calls;
};
}  // namespace

TEST(Messages, AnOperationReplacedWhileItRunsFinishesAndTheNewOneAnswersNext) {
    World w;
    GameObject& o = w.createObject("o");
    auto& c = o.addComponent<SelfReplacing>();
    // One answer per send: the replacement registered during this call must not run within it,
    // only on the next send.
    EXPECT_EQ(o.sendMessage("step"), 1);
    EXPECT_EQ(o.sendMessage("step"), 1);
    EXPECT_EQ(o.sendMessage("added"), 1);
    EXPECT_TRUE(c.hasNamed("added"));
    // A mere prefix of a registered name does not match.
    EXPECT_FALSE(c.hasNamed("ste"));
    EXPECT_EQ(c.calls, (std::vector<std::string>{"first 40", "second", "added"}));
}

TEST(Transform, ARotationChangedAfterUseIsTheOneApplied) {
    // Placements keep the cosine and sine of the last angle: a new angle must not reuse them.
    World w;
    GameObject& parent = w.createObject("p");
    GameObject& child = w.createObject("c", &parent);
    child.setLocalPosition({10, 0, 0});
    // 90 comes back after 180, so returning to an earlier angle is covered as well as moving to a
    // new one, to zero and to a negative.
    for (float angle : {90.0f, 180.0f, 90.0f, 0.0f, -90.0f}) {
        parent.setLocalEuler({0, 0, angle});
        const Vec3 expected = rotateZ({10, 0, 0}, angle);
        EXPECT_EQ(child.worldPosition(), expected) << angle;
        child.setWorldPosition({3, 4, 0});
        EXPECT_NEAR(child.worldPosition().x, 3, 1e-4) << angle;
        EXPECT_NEAR(child.worldPosition().y, 4, 1e-4) << angle;
        // setWorldPosition has overwritten the local offset; it is put back so the next angle
        // again starts from {10, 0, 0}.
        child.setLocalPosition({10, 0, 0});
    }
}

TEST(Find, ByExactNameAmongActiveLiveObjects) {
    World w;
    GameObject& a = w.createObject("GameScene");
    w.createObject("GameScene2");
    GameObject& hidden = w.createObject("Hidden");
    hidden.setActive(false);
    EXPECT_EQ(w.find("GameScene"), &a);
    EXPECT_EQ(w.find("gamescene"), nullptr);
    EXPECT_EQ(w.find("Hidden"), nullptr);
    EXPECT_EQ(w.findIncludingInactive("Hidden"), &hidden);
    w.destroy(a);
    EXPECT_EQ(w.find("GameScene"), nullptr);  // gone at once, before the frame ends
}

TEST(Transform, WorldAndLocalComposeThroughParent) {
    World w;
    GameObject& parent = w.createObject("p");
    parent.setLocalPosition({100, 50, 0});
    parent.setLocalEuler({0, 0, 90});
    parent.setLocalScale({2, 2, 1});
    GameObject& child = w.createObject("c", &parent);
    child.setLocalPosition({10, 0, 0});
    child.setLocalEuler({0, 0, 300});
    // Scale, then turn, then move: (10, 0) doubles to (20, 0), turns by 90 degrees to (0, 20), and
    // moves by (100, 50) to (100, 70).
    Vec3 p = child.worldPosition();
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.y, 70, 1e-4);
    EXPECT_NEAR(child.worldEuler().z, 30, 1e-4);  // 90 + 300 folded into [0, 360)
    // The way back undoes those steps in reverse: (-100, -50) from the parent, turned by -90 to
    // (-50, 100), halved to a local (-25, 50).
    child.setWorldPosition({0, 0, 0});
    Vec3 back = child.worldPosition();
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
    // Reparenting with keepWorld keeps the world place.
    GameObject& other = w.createObject("o");
    other.setLocalPosition({-40, 5, 0});
    child.setWorldPosition({12, 34, 0});
    // The new parent has neither turn nor scale, so keeping (12, 34) means a local position of
    // (52, 29).
    child.setParent(&other, true);
    EXPECT_NEAR(child.worldPosition().x, 12, 1e-3);
    EXPECT_NEAR(child.worldPosition().y, 34, 1e-3);
    EXPECT_EQ(parent.childCount(), 0u);
    EXPECT_EQ(other.child(0), &child);
}

namespace {
class Service : public Singleton<Service> {
public:
    static constexpr const char* OBJECT_NAME = "Service";
    int value = 0;
};
}  // namespace

TEST(Singleton, InstanceCreatesOnceAndDuplicateDestroysItsOwnObject) {
    World w;
    // existing() only asks, so it gives null here; Instance() creates the object and component
    // when there is none.
    EXPECT_EQ(Service::existing(), nullptr);
    Service* s = Service::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Service::Instance(), s);
    EXPECT_TRUE(s->gameObject().isPersistent());
    EXPECT_EQ(w.find("Service"), &s->gameObject());

    GameObject& dup = w.createObject("AnotherService");
    // The newcomer gives way: its whole object is marked destroyed while the component is being
    // added, and the first instance stays registered.
    dup.addComponent<Service>();
    EXPECT_TRUE(dup.isDestroyed());
    EXPECT_EQ(Service::Instance(), s);
    w.runFrame(0.1);
    EXPECT_EQ(w.find("AnotherService"), nullptr);
}

TEST(Scenes, LoadAtFrameEndKeepsPersistentAndDestroysTheRest) {
    std::vector<std::string> log;  // outlives the world, whose teardown still reports
    World w;
    w.scenes().registerScene("A", [](World& world) { world.createObject("fromA"); });
    w.scenes().registerScene(
        "B", [&](World& world) { world.createObject("fromB").addComponent<Recorder>(log, "b"); });
    ASSERT_TRUE(w.scenes().loadSceneNow("A"));
    GameObject& keep = w.createObject("keep");
    keep.setPersistent();
    // Never marked persistent itself; it survives the scene change through its parent, just as
    // dropChild goes because its parent does.
    GameObject& keptChild = w.createObject("keptChild", &keep);
    w.createObject("dropChild", w.find("fromA"));

    // This only queues the change, unlike loadSceneNow, so the old scene can still be found until
    // runFrame finishes.
    ASSERT_TRUE(w.scenes().loadScene("B"));
    EXPECT_NE(w.find("fromA"), nullptr);  // not before the frame ends
    w.runFrame(0.1);
    EXPECT_EQ(w.scenes().activeScene(), "B");
    EXPECT_EQ(w.find("fromA"), nullptr);
    EXPECT_EQ(w.find("dropChild"), nullptr);
    EXPECT_EQ(w.find("keep"), &keep);
    EXPECT_EQ(w.find("keptChild"), &keptChild);
    EXPECT_NE(w.find("fromB"), nullptr);
    // There is no start yet: the scene is built at the frame's end, and its components start in a
    // following frame.
    EXPECT_EQ(log, (std::vector<std::string>{"b.awake", "b.enable"}));
}

TEST(Scenes, UnknownNameIsLoggedAndNothingChanges) {
    World w;
    w.scenes().registerScene("A", [](World& world) { world.createObject("fromA"); });
    w.scenes().loadSceneNow("A");
    LogCapture cap;
    EXPECT_FALSE(w.scenes().loadScene("Nope"));
    w.runFrame(0.1);
    EXPECT_TRUE(cap.contains("Nope"));
    EXPECT_EQ(w.scenes().activeScene(), "A");
    EXPECT_NE(w.find("fromA"), nullptr);
}

TEST(Scenes, ARestartedSceneEndsWhatRanResetsTheClockAndStartsEveryComponentAgain) {
    std::vector<std::string> log;  // outlives the world, whose teardown still reports
    World w;
    GameObject& o = w.createObject("o");
    GameObject& hidden = w.createObject("hidden");
    Recorder& r = o.addComponent<Recorder>(log);
    hidden.addComponent<Recorder>(log, "h");
    // Both recorders start in this frame, so a start seen after the restart can only come from the
    // restart.
    w.runFrame(0.5);
    hidden.setActive(false);
    int fired = 0;
    r.after(1.0, [&] { ++fired; });
    r.invoke("ping", 2.0);
    // The counter is passed as a parameter, not captured. The lambda is a temporary that is gone
    // when the routine resumes, while a reference parameter is kept in the coroutine's own frame
    // and still refers to fired.
    r.startRoutine([](int& n) -> Routine {
        co_await seconds(1.0);
        ++n;
    }(fired));
    tween(o).moveTo({10, 0, 0}, 3.0);
    log.clear();

    w.restartScene();
    EXPECT_EQ(w.now(), 0.0);
    EXPECT_EQ(w.clock().frame(), 0u);
    EXPECT_EQ(w.tweens().count(), 0u);
    EXPECT_EQ(w.scheduler().pendingCount(), 0u);
    EXPECT_EQ(r.runningRoutines(), 0u);
    // The next frame starts the component again before its update; the one on an inactive object
    // starts once it is shown again, as a new one would.
    w.runFrame(FIXED_FRAME_SECONDS);
    EXPECT_EQ(log, (std::vector<std::string>{"r.start", "r.update"}));
    // Times count from zero again because the restart reset the clock. The loop begins at 2 since
    // frame 1 has just run, and goes on to give cancelled calls a chance to show.
    for (int k = 2; k <= 300; ++k) w.runFrame(k * FIXED_FRAME_SECONDS);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "r.ping"), 0);
    EXPECT_EQ(o.localPosition().x, 0.0f);
    log.clear();
    hidden.setActive(true);
    w.runFrame(301 * FIXED_FRAME_SECONDS);
    // h.start precedes r.update: the frame's starts come before its updates, even for an object
    // created later.
    EXPECT_EQ(log, (std::vector<std::string>{"h.enable", "h.start", "r.update", "h.update"}));
}
