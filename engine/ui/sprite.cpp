#include "engine/ui/sprite.h"

#include <algorithm>

namespace engine {

Sprite::Sprite() {
    floatProperty(
        "fillAmount", [this] { return mFillAmount; }, [this](float f) { setFillAmount(f); });
}

void Sprite::setPicture(const std::string& path) {
    mPicture = resources().picture(path);
}

void Sprite::setFillAmount(float f) {
    mFillAmount = std::clamp(f, 0.0f, 1.0f);
}

}  // namespace engine
