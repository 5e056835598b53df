/*
 * Holds a sprite's picture and fill amount; tweens write the fill through setFillAmount, so they
 * are clamped to 0..1 like direct calls.
 */
#include "engine/ui/sprite.h"

#include <algorithm>

namespace engine {

Sprite::Sprite() {
    floatProperty(
        "fillAmount", [this] { return mFillAmount; }, [this](float f) { setFillAmount(f); });
}

void Sprite::setPicture(const std::string& path) {
    if (mPicture && mPicture->path == path) return;  // cards re-render the same pictures often
    mPicture = resources().picturePtr(path);
}

const Picture& Sprite::emptyPicture() {
    // Static because picture() returns a reference to it.
    static const Picture empty;
    return empty;
}

void Sprite::setFillAmount(float f) {
    mFillAmount = std::clamp(f, 0.0f, 1.0f);
}

}  // namespace engine
