#pragma once
// The page's own course of the match for tests ("?trace=1"): the lines a simulator device writes
// (apps/trickfour-sim/device_trace.h), kept in memory and handed to the page on request
// (trickfour_trace()). With "?autoplay=1" the page's human seat plays itself as a simulator
// device's fast human does. It lives on a persistent object and joins each game scene's controller.

#include <memory>
#include <sstream>

#include "apps/trickfour-sim/device_trace.h"
#include "apps/trickfour/scene_joiner.h"

namespace trickfour {

class PageTrace : public SceneJoiner {
public:
    static constexpr const char* OBJECT_NAME = "PageTrace";
    static PageTrace& install(engine::World& world, bool trace, bool autoplay);
    std::string text() const { return mOut.str(); }

protected:
    void join(game::GamePlayScript& controller) override;

private:
    std::ostringstream mOut;
    std::unique_ptr<sim::DeviceTrace> mTrace;
    bool mAutoplay = false;
};

}  // namespace trickfour
