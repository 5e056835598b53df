#pragma once
// A platform whose screen is one window (or a page's canvas): its size in pixels as the backend last
// set it, the whole of it as the safe area, landscape or portrait from its shape. The desktop and
// the browser differ only in their dpi, how they open an address and what else they offer.

#include "engine/platform/platform.h"

namespace backends::sdl {

class WindowPlatform : public engine::Platform {
public:
    int screenWidth() const override { return mWidth; }
    int screenHeight() const override { return mHeight; }
    engine::ScreenRect safeArea() const override {
        return {0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)};
    }
    engine::ScreenOrientation orientation() const override {
        return mWidth >= mHeight ? engine::ScreenOrientation::LandscapeLeft
                                 : engine::ScreenOrientation::Portrait;
    }

    // The renderer's size in pixels, set by the backend at start and on every resize; an empty size
    // (a minimised window) keeps the last one.
    void setScreenSize(int width, int height) {
        if (width > 0 && height > 0) {
            mWidth = width;
            mHeight = height;
        }
    }

private:
    int mWidth = 1280;
    int mHeight = 720;
};

}  // namespace backends::sdl
