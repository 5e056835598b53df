#pragma once
// A picture drawn at the object's place: by resource path ("Cards/heart_center"), stretched to the
// widget size, tinted by the colour. A radial fill shows only `fillAmount` of the picture, swept
// clockwise from the top (turn rings). Exposes the tween property "fillAmount".

#include <memory>
#include <string>

#include "engine/resources/resources.h"
#include "engine/ui/widget.h"

namespace engine {

enum class FillMode { None, Radial };

class Sprite : public Widget {
public:
    Sprite();
    explicit Sprite(const std::string& picturePath) : Sprite() { setPicture(picturePath); }

    // Looks the picture up in the resources; a missing one leaves the sprite empty (logged once).
    void setPicture(const std::string& path);
    // A picture already looked up (Resources::picturePtr): no search by path.
    void setPicture(const std::shared_ptr<const Picture>& picture) {
        if (mPicture != picture) mPicture = picture;
    }
    const Picture& picture() const { return mPicture ? *mPicture : emptyPicture(); }
    const std::string& pictureName() const { return picture().path; }

    FillMode fillMode() const { return mFillMode; }
    void setFillMode(FillMode m) { mFillMode = m; }
    float fillAmount() const { return mFillAmount; }
    void setFillAmount(float f);
    bool flipX() const { return mFlipX; }
    void setFlipX(bool f) { mFlipX = f; }

private:
    static const Picture& emptyPicture();
    std::shared_ptr<const Picture> mPicture;
    FillMode mFillMode = FillMode::None;
    float mFillAmount = 1.0f;
    bool mFlipX = false;
};

}  // namespace engine
