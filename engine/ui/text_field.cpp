/*
 * Edits a line of UTF-8 text by whole characters and mirrors it in a label. setText(), type() and
 * paste() all go through insert(), which applies the filter and the length limit; a change then
 * ends in changed(), which redraws the label before the handlers run. Keys and typed text are read
 * in update() only while the field is focused, and focus() uses the shared list of live fields to
 * blur the others in its world.
 */
#include "engine/ui/text_field.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/ui/label.h"

namespace engine {
namespace {

// Every live field, so that focusing one takes the focus from the others of its world.
std::vector<TextField*>& liveFields() {
    static std::vector<TextField*> fields;
    return fields;
}

// UTF-8 bytes after the first of a character have the form 10xxxxxx. "é" is C3 A9: A9 & C0 is 80,
// so only C3 counts as a character.
bool continuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

TextField::TextField() {
    liveFields().push_back(this);
}

TextField::~TextField() {
    std::erase(liveFields(), this);
    // A focused field that goes away would otherwise leave the platform's text input on.
    if (mFocused) platform().setTextInput(false);
}

std::size_t TextField::characters(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !continuationByte(c); }));
}

void TextField::setHint(std::string hint) {
    mHint = std::move(hint);
    show();
}

void TextField::setLabel(Label* label, Color textColor, Color hintColor) {
    mLabel = label;
    mTextColor = textColor;
    mHintColor = hintColor;
    show();
}

void TextField::setText(std::string_view text, bool notify) {
    const std::string before = std::move(mText);
    mText.clear();
    insert(text);
    if (mText != before) changed(notify);
}

void TextField::type(std::string_view typed) {
    if (insert(typed)) changed(true);
}

bool TextField::insert(std::string_view typed) {
    if (typed.empty()) return false;
    // The filter runs before the limit, so characters it drops take up no room.
    const std::string accepted = mFilter ? mFilter(typed) : std::string(typed);
    // The min stops the unsigned subtraction from wrapping when the text is already over the
    // limit: limit 10 with 12 characters gives 10 - 10 = 0.
    std::size_t room = mMaxCharacters - std::min(mMaxCharacters, characters(mText));
    std::size_t end = 0;
    // Whole characters only, as many as there is room for.
    while (end < accepted.size() && room > 0) {
        ++end;
        while (end < accepted.size() && continuationByte(accepted[end])) ++end;
        --room;
    }
    if (end == 0) return false;
    mText.append(accepted, 0, end);
    return true;
}

void TextField::erase() {
    if (mText.empty()) return;
    // Steps back to the first byte of the last character: for "aé" (61 C3 A9) `end` goes from 2 to
    // 1, and "a" remains.
    std::size_t end = mText.size() - 1;
    while (end > 0 && continuationByte(mText[end])) --end;
    mText.erase(end);
    changed(true);
}

void TextField::paste() {
    type(platform().clipboardText());
}

void TextField::submit() {
    // Runs a copy, so a handler may add another without upsetting the loop.
    auto handlers = mOnSubmit;
    for (auto& fn : handlers) fn(mText);
}

void TextField::focus() {
    if (mFocused) return;
    World* here = &world();
    // The others blur first, because blur() turns the platform's text input off and this field
    // turns it on below.
    for (TextField* other : liveFields())
        if (other != this && other->mFocused && &other->world() == here) other->blur();
    mFocused = true;
    platform().setTextInput(true);
    show();
}

void TextField::blur() {
    if (!mFocused) return;
    mFocused = false;
    platform().setTextInput(false);
    show();
}

void TextField::update() {
    if (!mFocused) return;
    const Input& in = world().input();
    // Text goes in before the keys, so Enter submits what was typed in the same frame.
    type(in.frameText());
    for (Key key : in.frameKeys()) {
        if (key == Key::Backspace) erase();
        if (key == Key::Enter) submit();
    }
}

void TextField::changed(bool notify) {
    show();
    if (!notify) return;
    auto handlers = mOnChange;
    for (auto& fn : handlers) fn(mText);
}

void TextField::show() {
    if (!mLabel) return;
    const bool hint = mText.empty() && !mFocused;
    // The caret goes into the label only, never into mText.
    mLabel->setText(hint ? mHint : mText + (mFocused ? CARET : ""));
    mLabel->setColor(hint ? mHintColor : mTextColor);
}

}  // namespace engine
