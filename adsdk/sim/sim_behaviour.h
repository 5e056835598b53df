#pragma once
// How the simulated providers behave: delays on the engine clock and the chance of each outcome.
// A chance of 0 never happens and 1 always does, so tests pin every path; anything between is drawn
// from the world's generator, so the world's seed replays them.

#include <cstdint>
#include <optional>
#include <string>

namespace adsdk {

struct SimAdBehaviour {
    double initDelay = 0.5;         // seconds from initialize to its completion
    double loadDelay = 1.0;         // seconds from a load to its answer
    double loadFailure = 0.0;       // chance that a load fails with an error
    double fill = 1.0;              // chance that a load that did not fail brings an ad
    double showSeconds = 5.0;       // a full-screen ad's count-down; at 0 it ends as completed
    double showFailure = 0.0;       // chance that a show fails at once
    double neverReportClose = 0.0;  // chance that a shown ad's end is never reported
    double skip = 0.0;              // chance that the (simulated) player closes the ad early
};

struct SimAdSettings {
    SimAdBehaviour primary, second, third;
    double consentDelay = 0.2;
    bool consentCanRequestAds = true;
    std::optional<std::string> consentError;  // the error text gathering reports, if any
};

}  // namespace adsdk
