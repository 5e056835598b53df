#pragma once
// The browser as the game sees it: the canvas's size in pixels, the page's dpi, the whole canvas as
// the safe area, landscape or portrait from its shape, addresses opened in a new tab (http and
// https only, as everywhere; the page never runs an address as script).

#include "backends/sdl/window_platform.h"

namespace backends::web {

class WebPlatform : public backends::sdl::WindowPlatform {
public:
    float dpi() const override;

protected:
    bool launchUrl(const std::string& url) override;
};

}  // namespace backends::web
