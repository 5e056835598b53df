#pragma once
// A one-line text entry. A click gives it the focus (one field of a world at a time) and turns the
// platform's text input on; while focused it takes the text typed or pasted (Input::frameText),
// Backspace and Enter. Text reaches it only through its filter, which may change it (upper case) or
// drop characters, and never past its length in characters (UTF-8 code points). It shows its text on
// the Label it is given, with a caret while focused, or its hint, dimmed, while empty and unfocused.
// Touch screens and buttons reach it through type(), erase() and paste().

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vec.h"

namespace engine {

class Label;

class TextField : public Component {
public:
    // Given what was typed or pasted, what goes into the field (empty: nothing).
    using Filter = std::function<std::string(std::string_view typed)>;
    static constexpr const char* CARET = "|";

    TextField();
    ~TextField() override;

    const std::string& text() const { return mText; }
    // Replaces the text (through the filter and the length); the change handlers run when it changed.
    void setText(std::string_view text, bool notify = true);
    void setMaxCharacters(std::size_t n) { mMaxCharacters = n; }
    void setFilter(Filter filter) { mFilter = std::move(filter); }
    void setHint(std::string hint);
    void setLabel(Label* label, Color textColor = Color::white(), Color hintColor = {1, 1, 1, 0.5f});
    void addOnChange(std::function<void(const std::string&)> fn) { mOnChange.push_back(std::move(fn)); }
    // Enter while focused.
    void addOnSubmit(std::function<void(const std::string&)> fn) { mOnSubmit.push_back(std::move(fn)); }

    void focus();
    void blur();
    bool focused() const { return mFocused; }

    // Adds `typed` at the end, as the filter and the length allow.
    void type(std::string_view typed);
    // Takes the last character away.
    void erase();
    // Types the platform's clipboard text.
    void paste();
    void submit();

    void update() override;
    void onDisable() override { blur(); }
    void onPointerClick(const PointerEvent&) override { focus(); }

    // Characters (UTF-8 code points) in `text`.
    static std::size_t characters(std::string_view text);

private:
    // Adds what the filter and the length let through; true when anything was added.
    bool insert(std::string_view typed);
    void show();
    void changed(bool notify);

    std::string mText;
    std::string mHint;
    std::size_t mMaxCharacters = 64;
    Filter mFilter;
    Label* mLabel = nullptr;
    Color mTextColor = Color::white();
    Color mHintColor{1, 1, 1, 0.5f};
    bool mFocused = false;
    std::vector<std::function<void(const std::string&)>> mOnChange;
    std::vector<std::function<void(const std::string&)>> mOnSubmit;
};

}  // namespace engine
