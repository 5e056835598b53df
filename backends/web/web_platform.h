#pragma once
// The browser as the game sees it: the canvas's size in pixels, the page's dpi, the whole canvas as
// the safe area, landscape or portrait from its shape, addresses opened in a new tab (http and
// https only, as everywhere; the page never runs an address as script).

#include "engine/platform/platform.h"

namespace backends::web {

class WebPlatform : public engine::Platform {
public:
    int screenWidth() const override { return mWidth; }
    int screenHeight() const override { return mHeight; }
    float dpi() const override;
    engine::ScreenRect safeArea() const override;
    engine::ScreenOrientation orientation() const override;
    void setScreenSize(int width, int height);

protected:
    bool launchUrl(const std::string& url) override;

private:
    int mWidth = 1280;
    int mHeight = 720;
};

}  // namespace backends::web
