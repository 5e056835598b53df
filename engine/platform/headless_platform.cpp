/*
 * Answers platform queries from stored values and, instead of launching an address, appends it to
 * a list.
 */
#include "engine/platform/headless_platform.h"

namespace engine {

ScreenRect HeadlessPlatform::safeArea() const {
    // A safe area set by hand is returned unchanged, even after the screen size changes.
    if (mSafeArea) return *mSafeArea;
    return ScreenRect{0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)};
}

void HeadlessPlatform::setScreenSize(int width, int height) {
    mWidth = width;
    mHeight = height;
}

bool HeadlessPlatform::launchUrl(const std::string& url) {
    if (!mLaunchSucceeds) return false;
    mOpenedUrls.push_back(url);
    return true;
}

}  // namespace engine
