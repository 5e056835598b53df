#pragma once
// A line (or lines, split at '\n') of text centred on the object's place unless aligned otherwise.

#include <string>

#include "engine/ui/widget.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

class Label : public Widget {
public:
    Label() = default;
    explicit Label(std::string text, int fontSize = 24) : mText(std::move(text)), mFontSize(fontSize) {}

    const std::string& text() const { return mText; }
    void setText(std::string text) { mText = std::move(text); }
    int fontSize() const { return mFontSize; }
    void setFontSize(int s) { mFontSize = s; }
    TextAlign align() const { return mAlign; }
    void setAlign(TextAlign a) { mAlign = a; }
    bool bold() const { return mBold; }
    void setBold(bool b) { mBold = b; }

private:
    std::string mText;
    int mFontSize = 24;
    TextAlign mAlign = TextAlign::Center;
    bool mBold = false;
};

}  // namespace engine
