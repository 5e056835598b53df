/*
 * Registers colour and alpha as tween properties; both write mColor, so a colour tween also sets
 * alpha.
 */
#include "engine/ui/widget.h"

namespace engine {

Widget::Widget() {
    setReceivesUpdates(false);
    colorProperty(
        "color", [this] { return mColor; }, [this](Color c) { mColor = c; });
    floatProperty(
        "alpha", [this] { return mColor.a; }, [this](float a) { mColor.a = a; });
}

}  // namespace engine
