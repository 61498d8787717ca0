/*
 * Edits one line of UTF-8 text, shown by a label child with a caret sprite beside it. Typing,
 * setText() and setMaxLength() go through replaceText(), which filters and cuts the text, while
 * deleteBackward() erases directly; both refresh the display with showText() before listeners hear
 * of the change. The attached_ flag says whether the input is being edited: attachWithIME() and
 * detachWithIME() flip it, tell the router, and move or hide the caret before notifying.
 */
#include "engine/ui/text_input.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/sprite.h"
#include "engine/ui/text_input_router.h"
#include "engine/ui/text_label.h"
#include "engine/ui/text_measurer.h"
#include "engine/ui/utf8_editing.h"

namespace eng {

bool TextInput::init() {
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    label_ = TextLabel::create();
    // Kept even if someone removes it from the tree, so the pointer stays good.
    label_->retain();
    label_->setAnchorPoint(Vec2(0, 0));
    label_->setVerticalAlignment(TEXT_VALIGN_CENTER);
    addChild(label_);
    caret_ = Sprite::create();
    // Held for the same reason as the label: placeCaret() uses the pointer for as long as the
    // input lives.
    caret_->retain();
    caret_->setAnchorPoint(Vec2(0, 0.5f));
    caret_->setVisible(false);
    caret_->setColor(Color3B{textColor_.r, textColor_.g, textColor_.b});
    addChild(caret_);
    showText();
    return true;
}

bool TextInput::init(const std::string& placeholder, const std::string& fontName, float fontSize) {
    if (!init()) {
        return false;
    }
    label_->setFontName(fontName);
    label_->setFontSize(fontSize);
    setPlaceholder(placeholder);
    return true;
}

TextInput::~TextInput() {
    // Unfocuses directly instead of through detachWithIME(), which would notify listeners with an
    // object already being destroyed.
    TextInputRouter::shared().unfocus(this);
    label_->release();
    caret_->release();
}

void TextInput::setText(std::string_view text) {
    if (replaceText(std::string(text))) {
        notify(TEXT_INPUT_CHANGED);
    }
}

void TextInput::setPlaceholder(const std::string& placeholder) {
    placeholder_ = placeholder;
    showText();
}

void TextInput::setMaxLength(int bytes) {
    maxLength_ = std::max(bytes, 0);
    // Passing the current text through again cuts it to the new limit; a limit of 0 means none.
    if (replaceText(text_)) {
        notify(TEXT_INPUT_CHANGED);
    }
}

void TextInput::insertText(std::string_view utf8) {
    // A listener of the change may remove this input before the newline is handled.
    retain();
    std::size_t newline = utf8.find_first_of("\r\n");
    // Only what precedes the first line break is added: "ab\ncd" appends "ab", drops "cd" and then
    // ends editing below.
    if (replaceText(text_ + std::string(utf8.substr(0, newline)))) {
        notify(TEXT_INPUT_CHANGED);
    }
    if (newline != std::string_view::npos) {
        detachWithIME();
    }
    release();
}

void TextInput::deleteBackward() {
    if (text_.empty()) {
        return;
    }
    // Removes a whole character, so both bytes of a two-byte "é" go together.
    text_.erase(lastCharacterStart(text_));
    showText();
    notify(TEXT_INPUT_CHANGED);
}

void TextInput::attachWithIME() {
    if (attached_) {
        return;
    }
    // Set before the listeners run, so one that calls attachWithIME() again returns at once.
    attached_ = true;
    Size size = contentSize();
    Vec2 corners[2] = {convertToWorldSpace(Vec2(0, 0)),
                       convertToWorldSpace(Vec2(size.width, size.height))};
    // A mirrored input can swap its corners, hence the minimum and the absolute difference: x
    // values of 300 and 100 give a left edge of 100 and a width of 200.
    Rect world(std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
               std::abs(corners[1].x - corners[0].x), std::abs(corners[1].y - corners[0].y));
    TextInputRouter::shared().focus(this, world);
    placeCaret();
    notify(TEXT_INPUT_ATTACHED);
}

void TextInput::detachWithIME() {
    if (!attached_) {
        return;
    }
    attached_ = false;
    TextInputRouter::shared().unfocus(this);
    placeCaret();
    notify(TEXT_INPUT_DETACHED);
}

void TextInput::addEventListener(TextInputCallback callback) {
    callbacks_.push_back(std::move(callback));
}

void TextInput::setFontName(const std::string& fontName) {
    label_->setFontName(fontName);
    updateSizeFromContent();
}

void TextInput::setFontSize(float size) {
    label_->setFontSize(size);
    updateSizeFromContent();
}

void TextInput::setTextColor(Color4B color) {
    textColor_ = color;
    caret_->setColor(Color3B{color.r, color.g, color.b});
    showText();
}

void TextInput::setPlaceholderColor(Color4B color) {
    placeholderColor_ = color;
    showText();
}

void TextInput::onExit() {
    // An input that leaves the scene must not keep the focus.
    detachWithIME();
    Widget::onExit();
}

Size TextInput::naturalSize() const {
    // label_ is null until init() has made it.
    return label_ ? label_->textSize() : Size();
}

void TextInput::onSizeChanged() {
    if (label_) {
        label_->setDimensions(contentSize());
        // The width decides how much of the text is visible, so the cut is made again.
        showText();
    }
}

void TextInput::onTouchEnded(Touch& touch, bool inside) {
    (void)touch;
    if (inside) {
        attachWithIME();
    }
}

void TextInput::onTouchMissed(Touch& touch) {
    (void)touch;
    detachWithIME();
}

bool TextInput::replaceText(std::string text) {
    // Here line breaks are dropped and the rest is kept: setText("a\nb") stores "ab".
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    if (maxLength_ > 0) {
        // The limit counts bytes but never splits a character: with a limit of 4, "abcé" (5 bytes)
        // becomes "abc".
        text.resize(characterBoundaryAtOrBefore(text, std::size_t(maxLength_)));
    }
    if (text == text_) {
        return false;
    }
    text_ = std::move(text);
    showText();
    return true;
}

void TextInput::showText() {
    if (!label_) {
        return;
    }
    bool empty = text_.empty();
    label_->setString(empty ? placeholder_ : visibleText());
    label_->setTextColor(empty ? placeholderColor_ : textColor_);
    updateSizeFromContent();
    // Comes last, because the caret's place depends on the label's new text and on the box.
    placeCaret();
}

std::string TextInput::visibleText() const {
    const float room = contentSize().width;
    auto fits = [&](std::size_t start) {
        return measureText(std::string_view(text_).substr(start), label_->fontName(),
                           label_->fontSize())
                   .width <= room;
    };
    // A box that takes its size from the text needs no cut.
    if (isSizeFromContent() || fits(0)) {
        return text_;
    }
    // The shortest cut from the front that fits, by halving over character starts: a longer
    // end is never narrower.
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text_.size(); at = nextCharacterStart(text_, at)) {
        starts.push_back(at);
    }
    std::size_t low = 0, high = starts.size();
    // Starts before low are known not to fit, and high fits or is past the end. If only the last
    // three characters of "abcdef" fit, middle 3 fits, then 1 and 2 do not, and low ends at 3:
    // "def".
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (fits(starts[middle])) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    // low reaches the end when not even the last character fits.
    return low < starts.size() ? text_.substr(starts[low]) : std::string();
}

void TextInput::placeCaret() {
    if (!caret_ || !label_) {
        return;
    }
    caret_->setVisible(attached_);
    const float height = label_->fontSize() * TEXT_LINE_HEIGHT_FACTOR;
    // A twelfth of the font size, but at least 2: size 36 gives 3, size 12 gives 2.
    const float width = std::max(2.0f, label_->fontSize() / 12);
    const Size box = contentSize();
    const Rect shown = label_->textRect();
    // After the typed text; at the start of the line while the placeholder shows.
    float x = text_.empty() ? 0 : shown.maxX();
    if (text_.empty() && label_->horizontalAlignment() == TEXT_ALIGN_CENTER) {
        x = box.width / 2;
    } else if (text_.empty() && label_->horizontalAlignment() == TEXT_ALIGN_RIGHT) {
        x = box.width;
    }
    // Keeps the caret inside the box: with 200 of width and a caret of 3, x stops at 197. The
    // inner maximum keeps the upper limit from falling below 0, which std::clamp does not allow.
    x = std::clamp(x, 0.0f, std::max(0.0f, box.width - width));
    caret_->setContentSize(Size(width, height));
    caret_->setPosition(x, box.height / 2);
}

void TextInput::notify(TextInputEventType type) {
    // A listener may remove this input.
    retain();
    // Iterates over a copy, since a listener may add another and so reallocate callbacks_; the
    // added one first runs at the next event.
    std::vector<TextInputCallback> callbacks = callbacks_;
    for (const TextInputCallback& callback : callbacks) {
        if (callback) {
            callback(this, type);
        }
    }
    release();
}

}  // namespace eng
