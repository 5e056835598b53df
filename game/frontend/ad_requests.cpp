/*
 * Keeps one program-wide, non-owning pointer to the ad manager, null until set.
 */
#include "game/frontend/ad_requests.h"

namespace game {

namespace {
AdRequests* gAdManager = nullptr;
}

AdRequests* adManager() {
    return gAdManager;
}

void setAdManager(AdRequests* manager) {
    gAdManager = manager;
}

}  // namespace game
