#pragma once

// A platform without a device: every value is set by hand, opened addresses are only recorded.

#include "engine/platform/platform.h"

#include <optional>
#include <vector>

namespace engine {

class HeadlessPlatform : public Platform {
public:
    static constexpr int DEFAULT_WIDTH = 1920;
    static constexpr int DEFAULT_HEIGHT = 1080;
    static constexpr float DEFAULT_DPI = 96.0f;

    int screenWidth() const override { return mWidth; }
    int screenHeight() const override { return mHeight; }
    float dpi() const override { return mDpi; }
    // The whole screen unless a safe area was set.
    ScreenRect safeArea() const override;
    ScreenOrientation orientation() const override { return mOrientation; }

    void setScreenSize(int width, int height);
    void setDpi(float dpi) { mDpi = dpi; }
    void setSafeArea(ScreenRect area) { mSafeArea = area; }
    void clearSafeArea() { mSafeArea.reset(); }
    void setOrientation(ScreenOrientation orientation) { mOrientation = orientation; }

    // Addresses accepted by openUrl, oldest first.
    const std::vector<std::string>& openedUrls() const { return mOpenedUrls; }
    // What launching reports from now on (true by default), to test the failure path of callers.
    void setLaunchSucceeds(bool succeeds) { mLaunchSucceeds = succeeds; }

protected:
    bool launchUrl(const std::string& url) override;

private:
    int mWidth = DEFAULT_WIDTH;
    int mHeight = DEFAULT_HEIGHT;
    float mDpi = DEFAULT_DPI;
    std::optional<ScreenRect> mSafeArea;
    ScreenOrientation mOrientation = ScreenOrientation::LandscapeLeft;
    std::vector<std::string> mOpenedUrls;
    bool mLaunchSucceeds = true;
};

}  // namespace engine
