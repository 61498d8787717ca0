/*
 * Checks a text input together with the shared router that hands keyboard text to the input
 * holding the focus. Fingers go through the fixture's touch dispatcher and typing through the
 * router, so the path from a touch to the stored text, the label and the caret is run as a whole.
 * Events and keyboard calls are recorded as words, and comparing those lists whole fixes their
 * order as well as their number.
 */
#include "engine/ui/text_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/text_input_router.h"
#include "engine/ui/text_label.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

// Words make a failed list comparison readable. The "?" is reached just for a value outside the
// three named ones.
const char* eventName(TextInputEventType type) {
    switch (type) {
        case TEXT_INPUT_ATTACHED:
            return "attached";
        case TEXT_INPUT_DETACHED:
            return "detached";
        case TEXT_INPUT_CHANGED:
            return "changed";
    }
    return "?";
}

// A 300 × 60 input centred on (200, 400), with the keyboard hook and the events recorded.
class TextInputTest : public testing::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        TextInputRouter::shared().setKeyboardHook(
            [this](bool open, Rect) { keyboard.push_back(open ? "open" : "close"); });
        input = makeInput();
    }
    void TearDown() override {
        // The hook stays in while the base class takes the scene apart, so a keyboard closed at
        // that point still reaches living members. After that it has to go: it captures this
        // fixture, which dies with the test, while the router lives on.
        UiTest::TearDown();
        TextInputRouter::shared().setKeyboardHook({});
    }
    // Inputs made here share one event list and one place in the scene, so a test that makes a
    // second one has to move it.
    TextInput* makeInput() {
        TextInput* made = TextInput::create("请输入姓名", "", 30);
        made->setContentSize(Size(300, 60));
        made->setPosition(200, 400);
        made->addEventListener(
            [this](TextInput*, TextInputEventType type) { events.push_back(eventName(type)); });
        scene->addChild(made);
        return made;
    }
    void type(std::string_view text) { TextInputRouter::shared().insertText(text); }
    void backspace() { TextInputRouter::shared().deleteBackward(); }

    TextInput* input = nullptr;
    std::vector<std::string> events;
    std::vector<std::string> keyboard;
};

TEST_F(TextInputTest, TouchOnItTakesTheKeyboardAndTypingReachesIt) {
    // Nobody has the focus yet: the text is dropped, and not kept for the input that takes the
    // focus next.
    type("lost");
    EXPECT_EQ(input->text(), "");
    down({200, 400});
    // The finger may slide a little: (210, 410) is still inside the box, which spans 50 to 350
    // across and 370 to 430 up.
    up({210, 410});
    EXPECT_TRUE(input->isAttachedWithIME());
    EXPECT_EQ(TextInputRouter::shared().focused(), input);
    type("张");
    type("3");
    EXPECT_EQ(input->text(), "张3");
    EXPECT_EQ(events, (std::vector<std::string>{"attached", "changed", "changed"}));
    EXPECT_EQ(keyboard, (std::vector<std::string>{"open"}));

    // A touch elsewhere lets the keyboard go.
    down({10, 10});
    up({10, 10});
    EXPECT_FALSE(input->isAttachedWithIME());
    EXPECT_EQ(keyboard, (std::vector<std::string>{"open", "close"}));
    type("x");
    EXPECT_EQ(input->text(), "张3");
}

TEST_F(TextInputTest, TouchLiftedOutsideDoesNotFocus) {
    down({200, 400});
    // The box ends at x = 350. The press alone does not focus; the place where the finger lifts
    // decides.
    up({500, 400});
    EXPECT_FALSE(input->isAttachedWithIME());
}

TEST_F(TextInputTest, BackspaceRemovesWholeCharacters) {
    input->attachWithIME();
    type("a中😀");
    // The text is 1 + 3 + 4 bytes long, so the backspaces take 4, 3 and 1 bytes. The fourth finds
    // nothing left and must do no harm.
    const char* after[] = {"a中", "a", "", ""};
    for (const char* expected : after) {
        backspace();
        EXPECT_EQ(input->text(), expected);
    }
    // One change for the typing, one for each backspace that had something to remove.
    EXPECT_EQ(std::count(events.begin(), events.end(), "changed"), 4);
}

TEST_F(TextInputTest, MaxLengthCountsBytesAndNeverSplitsACharacter) {
    // A piece that does not fit is cut at the last whole character: with a limit of 5, a second
    // 3-byte character would reach 6 bytes and is left out, while "cde" after "ab" still gives its
    // first two letters to a limit of 4. A limit of 0 means no limit.
    const struct {
        int maxLength;
        std::vector<std::string> typed;
        std::string text;
    } cases[] = {
        {18, {"110101199003077777"}, "110101199003077777"},
        {18, {"1101011990030777771"}, "110101199003077777"},
        {5, {"中", "中"}, "中"},
        {6, {"中", "中", "中"}, "中中"},
        {4, {"ab", "cde"}, "abcd"},
        {0, {"一二三四五六七"}, "一二三四五六七"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        input->setText("");
        input->setMaxLength(c.maxLength);
        input->attachWithIME();
        for (const std::string& piece : c.typed) {
            type(piece);
        }
        EXPECT_EQ(input->text(), c.text);
    }
    // Lowering the limit cuts the text at once.
    input->setMaxLength(3);
    // The last case left seven characters, 21 bytes, so a limit of 3 keeps just the first.
    EXPECT_EQ(input->text(), "一");
}

TEST_F(TextInputTest, SetTextActsAsTypingWould) {
    input->setMaxLength(4);
    input->setText("ab\ncdef");
    // The newline is taken out before the limit is applied: "abcdef" is cut to "abcd". Cutting
    // first would leave "abc".
    EXPECT_EQ(input->text(), "abcd");
    EXPECT_EQ(events, (std::vector<std::string>{"changed"}));
    input->setText("abcd");
    // Setting the text it already has raises no second event.
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TextInputTest, NewlineEndsTyping) {
    input->attachWithIME();
    type("ok\nmore");
    EXPECT_EQ(input->text(), "ok");
    EXPECT_FALSE(input->isAttachedWithIME());
    // The part before the newline is stored and reported before the input detaches; the part after
    // it is dropped.
    EXPECT_EQ(events, (std::vector<std::string>{"attached", "changed", "detached"}));
}

TEST_F(TextInputTest, ShowsThePlaceholderOnlyWhileEmpty) {
    EXPECT_EQ(input->label()->string(), "请输入姓名");
    input->setText("李");
    EXPECT_EQ(input->label()->string(), "李");
    input->setText("");
    EXPECT_EQ(input->label()->string(), "请输入姓名");
    // The placeholder exists in the label alone and never counts as the input's text.
    EXPECT_EQ(input->text(), "");
}

TEST_F(TextInputTest, TheCaretStandsAfterTheTypedTextOnlyWhileTheInputHasTheKeyboard) {
    // The caret's position is in the input's own space, measured from the bottom-left corner of
    // its box, not from (200, 400).
    Node* caret = input->caret();
    EXPECT_FALSE(caret->isVisible());
    input->attachWithIME();
    EXPECT_TRUE(caret->isVisible());
    // Over the placeholder it waits at the start of the line, halfway up the box.
    EXPECT_EQ(caret->position(), Vec2(0, 30));
    type("abc");
    // The headless estimate: 18 units per ASCII character at size 30.
    EXPECT_FLOAT_EQ(caret->position().x, 54);
    backspace();
    EXPECT_FLOAT_EQ(caret->position().x, 36);
    input->detachWithIME();
    EXPECT_FALSE(caret->isVisible());
}

// A text wider than the box shows its end, where the caret is, and nothing outside the box.
TEST_F(TextInputTest, ATextTooWideForTheBoxShowsItsEnd) {
    struct Case {
        std::string unit;
        int repeats;
        std::size_t shownCharacters;
    };
    // 300 units hold 16 ASCII characters of 18 units, or 10 Chinese ones of 30.
    for (const Case& c : {Case{"7", 40, 16}, Case{"张", 25, 10}}) {
        std::string text;
        for (int i = 0; i < c.repeats; ++i) {
            text += c.unit;
        }
        input->setText(text);
        input->attachWithIME();
        // One more character after setText shows that the visible part moves along with typing.
        type(c.unit);
        text += c.unit;
        EXPECT_EQ(input->text(), text);
        const std::string& shown = input->label()->string();
        // Sizes are in bytes: 16 characters of 1 byte, or 10 of 3 bytes, which makes 30.
        EXPECT_EQ(shown.size(), c.shownCharacters * c.unit.size()) << c.unit;
        EXPECT_TRUE(text.ends_with(shown));
        const Rect drawn = input->label()->textRect();
        EXPECT_GE(drawn.minX(), 0) << c.unit;
        EXPECT_LE(drawn.maxX(), 300) << c.unit;
        // Ten Chinese characters fill the 300 units exactly, and the caret must still fit inside
        // the box with its own width.
        EXPECT_LE(input->caret()->position().x + input->caret()->contentSize().width, 300);
        input->setText("");
    }
}

TEST_F(TextInputTest, FocusMovesFromOneInputToAnother) {
    TextInput* other = makeInput();
    other->setPosition(200, 200);
    input->attachWithIME();
    // No detach comes first: attaching the second input is what takes the focus from the first.
    other->attachWithIME();
    EXPECT_FALSE(input->isAttachedWithIME());
    EXPECT_EQ(TextInputRouter::shared().focused(), other);
    type("9");
    EXPECT_EQ(other->text(), "9");
    EXPECT_EQ(input->text(), "");
}

TEST_F(TextInputTest, FocusedInputLeavingTheSceneGivesTheKeyboardBack) {
    input->attachWithIME();
    input->removeFromParent();
    // Draining drops the references the pool still holds, so the input may be gone from here on
    // and must not be used. The router must not keep pointing at it.
    ReleasePool::shared().drain();
    EXPECT_EQ(TextInputRouter::shared().focused(), nullptr);
    EXPECT_EQ(keyboard, (std::vector<std::string>{"open", "close"}));
    // Nothing is expected of this call but that it returns without touching the removed input.
    type("nobody");
}

TEST_F(TextInputTest, ListenerRemovingTheInputOnChangeIsSafe) {
    input->addEventListener([](TextInput* self, TextInputEventType type) {
        if (type == TEXT_INPUT_CHANGED) {
            self->removeFromParent();
        }
    });
    // The pool gives up its reference from the set-up, so the removal in the listener can destroy
    // the input while the router is still handling the typed text.
    ReleasePool::shared().drain();
    input->attachWithIME();
    // The newline after the change still has to release the keyboard.
    type("a\n");
    EXPECT_EQ(scene->childCount(), 0u);
    EXPECT_EQ(TextInputRouter::shared().focused(), nullptr);
}

}  // namespace
}  // namespace eng
