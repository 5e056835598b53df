/*
 * Checks collision boxes, pointer routing, controls, draw order, picture loading and sound by
 * building small scenes and comparing what comes out. In the pointer tests the headless backend is
 * given timed events, and nothing arrives until its clock is run; each widget then writes what it
 * received into a shared log, whose order is the result. That log is declared ahead of the world
 * so that it is destroyed after it. The picture tests write files holding little more than a
 * header into a temporary folder, since the size is judged before any pixels are decoded.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/controls.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"

using namespace engine;
using backends::HeadlessBackend;

namespace {

// Turns each pointer callback into one line of text, such as "high.press0", so that a test can
// compare the receiver, the kind of event and the order in a single check.
class PointerLog : public Component {
public:
    explicit PointerLog(std::vector<std::string>& log) : mLog(log) {}
    void onPointerPress(bool pressed, const PointerEvent& e) override {
        mLog.push_back(gameObject().name() + (pressed ? ".press" : ".release") + std::to_string(e.pointerId));
    }
    // The horizontal movement is cut to a whole number and the vertical one is left out, so the
    // expected text stays free of float formatting.
    void onPointerDrag(Vec2 d, const PointerEvent&) override {
        mLog.push_back(gameObject().name() + ".drag" + std::to_string(static_cast<int>(d.x)));
    }
    void onPointerClick(const PointerEvent&) override { mLog.push_back(gameObject().name() + ".click"); }

private:
    // Held by reference: the vector belongs to the test and has to live longer than the world that
    // owns this component.
    std::vector<std::string>& mLog;
};

// Builds an object that can be both drawn and hit. The collider is 100 by 100 about the position,
// so a widget at x = 20 covers -30 to 70; the sprite's depth decides which of two overlapping
// widgets gets the press.
GameObject& widgetAt(World& w, const std::string& name, Vec3 pos, int depth, std::vector<std::string>& log) {
    GameObject& o = w.createObject(name);
    o.setLocalPosition(pos);
    o.addComponent<Sprite>().setDepth(depth);
    o.addComponent<BoxCollider>(Vec3{100, 100, 0});
    o.addComponent<PointerLog>(log);
    return o;
}

}  // namespace

TEST(Bounds, OverlapCountsTouchingOnAllThreeAxes) {
    struct Case {
        Bounds a, b;
        bool overlap;
    };
    // Each box is a centre and half-sizes, so two boxes overlap on an axis when their centres are
    // no further apart than the half-sizes summed: 2 against 1 + 1 touches, 2.01 does not.
    // Counting a touch is also what lets flat boxes meet, as their depth test is 0 against 0. In
    // the last row y passes with 1.15 against 1.2.
    const Case cases[] = {
        {{{0, 0, 0}, {1, 1, 1}}, {{1.5f, 0, 0}, {1, 1, 1}}, true},
        {{{0, 0, 0}, {1, 1, 1}}, {{2, 0, 0}, {1, 1, 1}}, true},  // touching
        {{{0, 0, 0}, {1, 1, 1}}, {{2.01f, 0, 0}, {1, 1, 1}}, false},
        {{{0, 0, 0}, {1, 1, 0}}, {{0, 0, 0.5f}, {1, 1, 0}}, false},  // apart in depth
        {{{0, 0, 0}, {1, 1, 0}}, {{0.5f, -1.15f, 0}, {0.2f, 0.2f, 0}}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bounds::overlaps(c.a, c.b), c.overlap) << c.b.center.x << "," << c.b.center.y;
}

// The box of 100 by 40 shrinks to 50 by 20 at half scale, and the quarter turn swaps its sides.
// Extents are half-sizes, hence 10 across and 25 up. A tolerance is needed because the rotation is
// done in floating point.
TEST(BoxCollider, WorldBoundsFollowScaleAndRotation) {
    World w;
    GameObject& o = w.createObject("card");
    o.setLocalPosition({10, 20, 0});
    o.setLocalScale({0.5f, 0.5f, 1});
    o.setLocalEuler({0, 0, 90});
    BoxCollider& box = o.addComponent<BoxCollider>(Vec3{100, 40, 0});
    Bounds b = box.worldBounds();
    EXPECT_NEAR(b.center.x, 10, 1e-3);
    EXPECT_NEAR(b.extents.x, 10, 1e-3);  // the 40 side, scaled and turned
    EXPECT_NEAR(b.extents.y, 25, 1e-3);
}

TEST(Pointer, PressGoesToTopmostAndReleaseAndDragFollowThePressedObject) {
    std::vector<std::string> log;
    World w;
    HeadlessBackend hb(w, {1000, 1000});
    widgetAt(w, "low", {0, 0, 0}, 1, log);
    widgetAt(w, "high", {20, 0, 0}, 9, log);
    widgetAt(w, "far", {300, 0, 0}, 20, log);
    // Screen (500, 500) is UI (0, 0): both low and high are under it; high is on top.
    hb.press(0.1, 0, {510, 500});
    // The pointer went from 510 to 800, which gives the logged drag of 290. The event goes to the
    // object that took the press, although "far" now lies under the pointer.
    hb.move(0.2, 0, {800, 500});
    hb.release(0.3, 0, {800, 500});  // released over "far": still goes to "high", and is no click
    // A second pointer id presses and lets go on the same spot. This is the counterpart that does
    // end in a click, logged after its release.
    hb.press(0.4, 1, {510, 500});
    hb.release(0.5, 1, {510, 500});
    hb.runFor(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"high.press0", "high.drag290", "high.release0", "high.press1",
                                             "high.release1", "high.click"}));
}

TEST(Pointer, DisabledColliderLetsEventsReachWhatLiesBelow) {
    std::vector<std::string> log;
    World w;
    HeadlessBackend hb(w, {1000, 1000});
    widgetAt(w, "low", {0, 0, 0}, 1, log);
    GameObject& high = widgetAt(w, "high", {0, 0, 0}, 9, log);
    // Only the collider is switched off; the object stays active with the higher depth, so the
    // press reaching "low" shows that hit testing ignores disabled colliders instead of letting
    // them block.
    high.getComponent<BoxCollider>()->setEnabled(false);
    hb.press(0.1, 0, {500, 500});
    hb.runFor(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"low.press0"}));
}

TEST(UIRoot, ScreenToUIUsesTheScalerHeight) {
    World w;
    HeadlessBackend hb(w, {1920, 1080});
    GameObject& root = w.createObject("UI Root");
    root.addComponent<CanvasScaler>(Vec2{1280, 720});
    UIRoot& ui = root.addComponent<UIRoot>();
    // The scaler's height of 720 is spread over 1080 screen pixels, so one pixel is 2/3 of a UI
    // unit and the 1920 pixels across become 1280 units.
    EXPECT_FLOAT_EQ(ui.pixelSizeAdjustment(), 720.0f / 1080.0f);
    // The UI origin is the middle of the screen and its y grows upwards, while screen y grows
    // downwards. The right-hand end of the top edge is therefore (640, 360), half of 1280 by 720.
    Vec3 p = ui.screenToUI({1920, 0});
    EXPECT_NEAR(p.x, 640, 1e-3);
    EXPECT_NEAR(p.y, 360, 1e-3);
    Vec2 s = ui.uiToScreen({0, 0, 0});
    EXPECT_NEAR(s.x, 960, 1e-3);
}

TEST(Controls, SliderStepsToggleAndButton) {
    World w;
    GameObject& o = w.createObject("slider");
    Slider& s = o.addComponent<Slider>();
    // Nine steps include both ends, so they lie 1/8 apart: 0.3 is 2.4 steps and snaps to 2, giving
    // 0.25, and 0.26 is 2.08 steps and lands on the same one.
    s.setNumberOfSteps(9);
    std::vector<float> seen;
    s.addOnChange([&](float v) { seen.push_back(v); });
    s.setValue(0.3f);  // nearest of 0, 1/8, ..., 1
    EXPECT_FLOAT_EQ(s.value(), 0.25f);
    s.setValue(0.26f);  // same step: no change event
    // Out-of-range input is clamped to 1, and the listener sees the clamped value, not the 2 that
    // was passed.
    s.setValue(2.0f);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f}));

    Toggle& t = w.createObject("toggle").addComponent<Toggle>();
    GameObject& mark = w.createObject("mark");
    // Attaching the mark brings it into line with the toggle at once: it is hidden because the
    // toggle is still off, with no change of value needed.
    t.setCheckmark(&mark);
    EXPECT_FALSE(mark.activeSelf());
    int changes = 0;
    t.addOnChange([&](bool) { ++changes; });
    t.setValue(true);
    t.setValue(true);
    EXPECT_TRUE(mark.activeSelf());
    // The second argument keeps the listeners quiet, so the count stays at the one change from off
    // to on; setting true twice also counted once.
    t.setValue(false, false);
    EXPECT_EQ(changes, 1);

    int clicks = 0;
    w.createObject("button").addComponent<Button>([&] { ++clicks; }).click();
    EXPECT_EQ(clicks, 1);
}

TEST(DrawList, OrdersByDepthAndSkipsInactive) {
    std::vector<std::string> log;  // outlives the world, whose teardown still reports
    World w;
    widgetAt(w, "b", {}, 5, log);
    widgetAt(w, "a", {}, 2, log);
    widgetAt(w, "hidden", {}, 1, log).setActive(false);
    auto items = collectDrawItems(w);
    // The inactive widget has the lowest depth and would have come first had it been collected.
    // The other two were created in the opposite order to their depths, so creation order cannot
    // pass for sorting.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].depth, 2);
    EXPECT_EQ(items[1].depth, 5);
}

TEST(DrawList, AnObjectAPointerHoldsDrawsOverEverythingUntilLetGo) {
    std::vector<std::string> log;
    World w;
    HeadlessBackend hb(w, {1000, 1000});
    widgetAt(w, "label", {300, 0, 0}, 900, log);
    widgetAt(w, "card", {}, 20, log);
    // The list is in drawing order, so its last item is the one painted on top.
    auto topDepth = [&] { return collectDrawItems(w).back().depth; };
    EXPECT_EQ(topDepth(), 900);
    hb.press(0.1, 0, {500, 500});
    hb.runFor(0.2);
    // The held card moves to the end of the list but keeps its own depth of 20; the label at 900
    // is now drawn beneath it. Code reading this list must not assume that depths only rise.
    EXPECT_EQ(topDepth(), 20);
    // Event times are on the world's clock, not counted from now: the clock stands at 0.2, and the
    // next run to 0.4 takes in this release at 0.3.
    hb.release(0.3, 0, {500, 500});
    hb.runFor(0.2);
    EXPECT_EQ(topDepth(), 900);
}

TEST(Resources, MissingPictureIsEmptyAndLoggedOnce) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folders.
    auto dir = std::filesystem::temp_directory_path() / ("trickfour-res-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Cards");
    {
        std::ofstream png(dir / "Cards" / "ok.png", std::ios::binary);
        const unsigned char header[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13,
                                        'I',  'H', 'D', 'R', 0,    0,    0,    87,   0, 0, 0, 160};
        png.write(reinterpret_cast<const char*>(header), sizeof header);
    }
    Resources res;
    res.setAssetFolder(dir);
    LogCapture cap;
    const Picture& ok = res.picture("Cards/ok");
    EXPECT_TRUE(ok.valid);
    EXPECT_EQ(ok.width, 87);
    EXPECT_EQ(ok.height, 160);
    EXPECT_TRUE(res.picture("Cards/none").empty());
    // Asked for twice on purpose: the second request gives the same empty picture without logging
    // again.
    EXPECT_TRUE(res.picture("Cards/none").empty());
    EXPECT_EQ(cap.count("Cards/none"), 1u);
    EXPECT_TRUE(res.clip("Sounds/9").empty());
    std::filesystem::remove_all(dir);
}

// Writes the part of a PNG the size is read from: the signature and the IHDR chunk's width and height.
void writePngHeader(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height) {
    std::ofstream png(file, std::ios::binary);
    const unsigned char start[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a,
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    png.write(reinterpret_cast<const char*>(start), sizeof start);
    // PNG stores its numbers with the highest byte first, width before height: 1280 is written as
    // 00 00 05 00.
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) png.put(static_cast<char>(v >> shift));
}

TEST(Resources, PicturesLargerThanTheAssetListDeclaresAreRefusedBeforeLoading) {
    auto dir = std::filesystem::temp_directory_path() / ("trickfour-pics-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Backgrounds");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // manifest before the resources read it. Columns are split by tabs, and the sound's last
    // column is not a size.
    std::ofstream(dir / "manifest.txt")
        << "# assets\nBackgrounds/listed.png\tpng\t1280x720\n"
        << "Backgrounds/wide.png\tpng\t1280x720\nSounds/0.wav\twav\t44100 Hz\n";
    struct Case {
        const char* path;
        std::uint32_t width, height;
        bool valid;
    };
    // A listed picture is held to its declared size and an unlisted one to a general limit that
    // 4096 a side still meets. The last two rows are a width too big for a signed 32-bit int and a
    // picture with no width.
    const std::vector<Case> cases = {
        {"Backgrounds/listed", 1280, 720, true},
        {"Backgrounds/wide", 12000, 12000, false},  // 550 MB once decoded
        {"Backgrounds/unlisted", 4096, 4096, true},
        {"Backgrounds/huge", 12000, 12000, false},
        {"Backgrounds/absurd", 0x80000000u, 1, false},
        {"Backgrounds/flat", 0, 10, false},
    };
    for (const auto& c : cases) writePngHeader(dir / (std::string(c.path) + ".png"), c.width, c.height);
    Resources res;
    res.setAssetFolder(dir);
    for (const auto& c : cases) {
        // A new capture for each picture, so that a message from an earlier row cannot be counted
        // here.
        LogCapture cap;
        const Picture& p = res.picture(c.path);
        EXPECT_EQ(p.valid, c.valid) << c.path;
        EXPECT_EQ(p.file.empty(), !c.valid) << c.path;  // a refused picture is never handed to a decoder
        EXPECT_EQ(cap.count("larger than"), c.valid ? 0u : 1u) << c.path;
    }
    std::filesystem::remove_all(dir);
}

// The start of a JPEG up to its frame header: SOI, a JFIF APP0 segment, a quantisation table's
// segment, then the frame header `sof` (C0 baseline, C2 progressive) with the size.
std::string jpegStart(unsigned char sof, std::uint16_t width, std::uint16_t height) {
    std::string b = {'\xFF', '\xD8', '\xFF', '\xE0', 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    // Built from a list of characters because a plain literal would end at the zero byte. The
    // length 67 counts its own two bytes plus the 65 that follow.
    b += std::string{'\xFF', '\xDB', 0, 67} + std::string(65, '\x01');
    b += std::string{'\xFF', static_cast<char>(sof), 0, 17, 8};
    // JPEG puts the height before the width, the reverse of PNG, also with the high byte first.
    for (std::uint16_t v : {height, width})
        b += std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
    b += std::string(10, '\0');
    return b;
}

TEST(Resources, AFolderMayHoldPicturesAsJpegSizedFromTheirHeaderAndCheckedAgainstTheList) {
    auto dir = std::filesystem::temp_directory_path() / ("trickfour-jpegs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Backgrounds");
    std::ofstream(dir / "manifest.txt") << "Backgrounds/listed.jpg\tjpg\t1280x720\n"
                                        << "Backgrounds/wide.jpg\tjpg\t1280x720\n";
    struct Case {
        const char* path;
        std::string bytes;
        bool valid;
        int width, height;
    };
    // The first 20 bytes are the start marker and the APP0 segment, and the table's segment runs
    // on to byte 89. Cutting at 30 therefore stops inside the table, and cutting at 20 leaves room
    // to put a scan marker where the next segment belongs.
    const std::string listed = jpegStart(0xC0, 1280, 720);
    const std::vector<Case> cases = {
        {"Backgrounds/listed", listed, true, 1280, 720},
        {"Backgrounds/progressive", jpegStart(0xC2, 300, 200), true, 300, 200},
        {"Backgrounds/wide", jpegStart(0xC0, 12000, 720), false, 0, 0},        // over what the list declares
        {"Backgrounds/huge", jpegStart(0xC0, 4097, 4097), false, 0, 0},        // over the side allowed
        {"Backgrounds/cut", listed.substr(0, 30), false, 0, 0},                // ends before its frame header
        {"Backgrounds/scan", listed.substr(0, 20) + "\xFF\xDA", false, 0, 0},  // image data before a size
        {"Backgrounds/garbage", std::string("\xFF\xD8\x12\x34\x56\x78"), false, 0, 0},
        {"Backgrounds/notjpeg", std::string("GIF89a") + listed, false, 0, 0},
    };
    for (const auto& c : cases)
        std::ofstream(dir / (std::string(c.path) + ".jpg"), std::ios::binary) << c.bytes;
    // A PNG of the same name goes first.
    writePngHeader(dir / "Backgrounds" / "both.png", 64, 32);
    std::ofstream(dir / "Backgrounds" / "both.jpg", std::ios::binary) << listed;
    Resources res;
    res.setAssetFolder(dir);
    for (const auto& c : cases) {
        const Picture& p = res.picture(c.path);
        const auto jpeg = dir / (std::string(c.path) + ".jpg");
        EXPECT_EQ(p.valid, c.valid) << c.path;
        EXPECT_EQ(p.file == jpeg, c.valid) << c.path;  // refused or unreadable: never handed to a decoder
        if (!c.valid) continue;
        EXPECT_EQ(std::make_pair(p.width, p.height), std::make_pair(c.width, c.height)) << c.path;
    }
    // The two files differ in size, so the width of 64 shows that the header, and not just the
    // path, came from the PNG.
    EXPECT_EQ(res.picture("Backgrounds/both").file, dir / "Backgrounds" / "both.png");
    EXPECT_EQ(res.picture("Backgrounds/both").width, 64);
    std::filesystem::remove_all(dir);
}

TEST(Audio, SourcePlaysItsClipOnTheDeviceUnlessMuted) {
    World w;
    HeadlessBackend hb(w);
    AudioSource& src = w.createObject("audio").addComponent<AudioSource>();
    AudioClip clip{"Sounds/2", true, {}};
    src.setClip(clip);
    src.play();
    src.setMute(true);
    src.play();
    ASSERT_EQ(hb.audio().plays().size(), 1u);
    EXPECT_EQ(hb.audio().plays()[0].clip, "Sounds/2");
    src.setMute(false);
    // The muted call left no record, so these plays follow a single one. The total goes on
    // counting past the limit while the list of kept plays stays within it.
    for (std::size_t i = 0; i < RecordingAudioDevice::KEPT_PLAYS; ++i) src.play();
    EXPECT_EQ(hb.audio().playCount(), RecordingAudioDevice::KEPT_PLAYS + 1);
    EXPECT_LE(hb.audio().plays().size(), RecordingAudioDevice::KEPT_PLAYS);
}
