#include "engine/platform/platform.h"

#include "engine/log/log.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/url_check.h"

namespace engine {

bool Platform::openUrl(std::string_view url) {
    if (!acceptUrlForOpening(url)) return false;
    const std::string address(url);
    if (!launchUrl(address)) {
        logError("Could not open address " + printableUrl(url));
        return false;
    }
    // Whether the address really opened is known only when the opener ends (a failure is logged then).
    logDebug("Opening address " + address);
    return true;
}

void Platform::quit() {
    if (!mQuitRequested) logInfo("Quit requested");
    mQuitRequested = true;
}

namespace {

std::unique_ptr<Platform>& current() {
    static std::unique_ptr<Platform> instance = std::make_unique<HeadlessPlatform>();
    return instance;
}

}  // namespace

Platform& platform() {
    return *current();
}

void setPlatform(std::unique_ptr<Platform> platform) {
    current() = platform ? std::move(platform) : std::make_unique<HeadlessPlatform>();
}

}  // namespace engine
