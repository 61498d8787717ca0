// A single-line text field: what the player types, or a placeholder while it is empty. A touch
// on it gives it the keyboard (attachWithIME); the backend then delivers typed text through the
// TextInputRouter. The text can be limited to a number of bytes, never splitting a character.
// While it has the keyboard a caret stands where typed text goes. In a box of a set size the
// field shows the end of a text too wide for it, so that what is drawn stays inside the box.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/widget.h"

namespace eng {

class TextLabel;

enum TextInputEventType {
    TEXT_INPUT_ATTACHED,
    TEXT_INPUT_DETACHED,
    // The text changed, by typing, backspace or setText.
    TEXT_INPUT_CHANGED,
};

class TextInput;
using TextInputCallback = std::function<void(TextInput*, TextInputEventType)>;

class TextInput : public Widget {
  public:
    static TextInput* create() { return createObject<TextInput>(); }
    static TextInput* create(const std::string& placeholder, const std::string& fontName,
                             float fontSize) {
        return createObject<TextInput>(placeholder, fontName, fontSize);
    }
    bool init() override;
    bool init(const std::string& placeholder, const std::string& fontName, float fontSize);
    ~TextInput() override;

    const std::string& text() const { return text_; }
    // As typing it would: newlines are dropped, the length limit applies and a change is
    // reported.
    void setText(std::string_view text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& placeholder);

    // In bytes; 0 or below means no limit. A longer text is cut at once.
    int maxLength() const { return maxLength_; }
    void setMaxLength(int bytes);

    // Typed text goes to the end. A newline ends the typing: the text before it is kept and
    // the keyboard is released.
    void insertText(std::string_view utf8);
    // Removes the last character, whatever its number of bytes.
    void deleteBackward();

    void attachWithIME();
    void detachWithIME();
    bool isAttachedWithIME() const { return attached_; }

    void addEventListener(TextInputCallback callback);

    void setFontName(const std::string& fontName);
    void setFontSize(float size);
    void setTextColor(Color4B color);
    void setPlaceholderColor(Color4B color);
    // The label showing the text (its end, when the box is too narrow) or the placeholder.
    TextLabel* label() const { return label_; }
    // The bar where typed text goes; shown only while the input has the keyboard.
    Node* caret() const { return caret_; }

    void onExit() override;

  protected:
    Size naturalSize() const override;
    void onSizeChanged() override;
    void onTouchEnded(Touch& touch, bool inside) override;
    void onTouchMissed(Touch& touch) override;

  private:
    // Applies the newline rule and the length limit; returns whether the text changed.
    bool replaceText(std::string text);
    void showText();
    // The longest end of the text that fits the box.
    std::string visibleText() const;
    void placeCaret();
    void notify(TextInputEventType type);

    std::string text_;
    std::string placeholder_;
    int maxLength_ = 0;
    bool attached_ = false;
    Color4B textColor_;
    Color4B placeholderColor_ = {160, 160, 160, 255};
    TextLabel* label_ = nullptr;
    Node* caret_ = nullptr;
    std::vector<TextInputCallback> callbacks_;
};

}  // namespace eng
