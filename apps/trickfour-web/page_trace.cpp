/*
 * Equips each match controller it is handed: a recorder, when tracing, writes every match into one
 * in-memory stream, and a self-playing component, when asked for, is added to the controller's own
 * object.
 */
#include "apps/trickfour-web/page_trace.h"

#include <emscripten.h>

#include "engine/core/game_object.h"
#include "game/match/auto_human.h"
#include "game/match/game_play_script.h"
#include "game/online/online_match.h"

namespace {
trickfour::PageTrace* gTrace = nullptr;
std::string gText;
}  // namespace

// The trace so far, for the page's test (Module.ccall("trickfour_trace", "string")).
extern "C" EMSCRIPTEN_KEEPALIVE const char* trickfour_trace() {
    // The text is copied into a static string because the page gets a bare pointer, which stays
    // valid only until the next call. Without a trace the result is empty.
    gText = gTrace ? gTrace->text() : std::string();
    return gText.c_str();
}

namespace trickfour {

PageTrace& PageTrace::install(engine::World& world, bool trace, bool autoplay) {
    engine::GameObject& o = world.createObject(OBJECT_NAME);
    o.setPersistent();
    PageTrace& p = o.addComponent<PageTrace>();
    if (trace) {
        p.mTrace = std::make_unique<sim::DeviceTrace>(world);
        p.mTrace->setOut(&p.mOut);
        gTrace = &p;
    }
    p.mAutoplay = autoplay;
    return p;
}

void PageTrace::join(game::GamePlayScript& controller) {
    if (mTrace) {
        controller.addObserver(mTrace.get());
        if (auto* online = controller.gameObject().getComponent<game::OnlineMatch>())
            online->addOnlineObserver(mTrace.get());
    }
    if (mAutoplay) controller.gameObject().addComponent<game::AutoHuman>(controller, true);
}

}  // namespace trickfour
