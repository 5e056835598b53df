#include "backends/web/web_platform.h"

#include <emscripten.h>

namespace backends::web {

float WebPlatform::dpi() const {
    // CSS pixels are 1/96 inch by definition; the device's own ratio scales them.
    return static_cast<float>(96.0 * emscripten_get_device_pixel_ratio());
}

bool WebPlatform::launchUrl(const std::string& url) {
    // openUrl has checked the scheme; the address goes to the browser as a string, never as code.
    // With "noopener" the browser answers null even when the tab opened: nothing to tell from it.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
}

}  // namespace backends::web
