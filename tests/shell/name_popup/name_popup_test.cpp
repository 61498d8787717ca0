// The name check popup on a real game screen: texts typed into its two inputs, the confirm
// button pressed by the finger, and what the popup, its warning and the store show afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/label_text.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"
#include "engine/input/input_feed.h"
#include "engine/scene/scene.h"
#include "engine/ui/text_input.h"
#include "engine/ui/text_input_router.h"
#include "engine/ui/text_label.h"
#include "tests/board/game_fixture.h"

namespace {

using testing_support::runFrames;
using testing_support::runSeconds;

constexpr const char* EIGHTEEN_DIGITS = "110101199003074578";
constexpr const char* EMPTY_NAME = "姓名不能为空";
constexpr const char* BAD_ID = "身份证错误";
constexpr int SINGLE_CELL = 0;

class NamePopup : public testing_support::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        runSeconds(0.7f);
    }

    // Runs before the screen is made: the popups' pictures, so that the confirm button has a
    // size a finger can hit, and a player who has not passed the check yet.
    void prepareStore(eng::KeyValueStore& store) override {
        GameTest::prepareStore(store);
        store.remove("nameIsVirifyed");
        ASSERT_TRUE(eng::SpriteFrameCache::shared().addSpriteSheet("res/csb/popup.plist"));
    }

    // A new popup in place of any shown.
    void openPopup() {
        parts().namePopup().remove();
        scene->showVirify();
        ASSERT_NE(scene->namePopup().node(), nullptr);
        runFrames(1);
    }

    eng::Node* part(const char* name) const {
        return GameScene::findNode(scene->namePopup().node(), name);
    }
    bool onScreen() const {
        return scene->namePopup().node() && scene->namePopup().node()->parent() == scene &&
               scene->namePopup().node()->isVisible();
    }
    std::string warning() const { return labelText(part("txt_warning")); }
    bool passed() const { return eng::KeyValueStore::shared().getBool("nameIsVirifyed", false); }

    // The texts typed in, then a finger down and up on the confirm button.
    void confirm(const std::string& name, const std::string& id) {
        auto* nameInput = dynamic_cast<eng::TextInput*>(part("TextField_name"));
        auto* idInput = dynamic_cast<eng::TextInput*>(part("TextField_id"));
        ASSERT_NE(nameInput, nullptr);
        ASSERT_NE(idInput, nullptr);
        nameInput->setText(name);
        idInput->setText(id);
        eng::Node* button = part("btn_cn_ok");
        ASSERT_NE(button, nullptr);
        const eng::Size size = button->contentSize();
        const eng::Vec2 at = button->convertToWorldSpace(eng::Vec2(size.width, size.height) * 0.5f);
        touchDown(at);
        runFrames(1);
        touchUp(at);
        runFrames(1);
    }
};

void reenter() {
    eng::Director::shared().pushScene(eng::Scene::create());
    runFrames(1);
    eng::Director::shared().popScene();
    runFrames(2);
}

TEST_F(NamePopup, ShownOnEveryEntryUntilPassedAndNeverAgainAfterANewLaunch) {
    ASSERT_TRUE(onScreen()) << "the first entry asks";
    eng::Node* first = scene->namePopup().node();
    reenter();
    EXPECT_EQ(scene->namePopup().node(), first) << "one popup, however often the screen is entered";
    EXPECT_TRUE(onScreen());

    confirm("张三", EIGHTEEN_DIGITS);
    EXPECT_FALSE(onScreen());
    reenter();
    EXPECT_EQ(scene->namePopup().node(), nullptr);

    // A new launch: the store read from its file again, a new game screen entered.
    eng::KeyValueStore::shared().reload();
    GameScene* relaunched = GameScene::create();
    ASSERT_NE(relaunched, nullptr);
    eng::Director::shared().pushScene(relaunched);
    runFrames(2);
    EXPECT_EQ(relaunched->namePopup().node(), nullptr);
}

TEST_F(NamePopup, TheFormPassesOnANameAndAnIdOfEighteenBytes) {
    const struct {
        const char* label;
        std::string name;
        std::string id;
        // Empty when the form passes.
        std::string warning;
    } cases[] = {
        {"eighteen digits", "张三", EIGHTEEN_DIGITS, ""},
        {"seventeen digits", "张三", "11010119900307457", BAD_ID},
        {"nineteen digits", "张三", "1101011990030745781", BAD_ID},
        {"six three-byte characters", "张三", "一二三四五六", ""},
        {"no name, a good number", "", EIGHTEEN_DIGITS, EMPTY_NAME},
        {"no name, no number", "", "", EMPTY_NAME},
        {"a name, no number", "张三", "", BAD_ID},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        eng::KeyValueStore::shared().setBool("nameIsVirifyed", false);
        openPopup();
        EXPECT_EQ(warning(), "") << "a new popup starts without a warning";
        eng::LogCapture log;
        confirm(c.name, c.id);
        EXPECT_TRUE(log.contains("btn_ok"));
        const bool passes = c.warning.empty();
        EXPECT_EQ(passed(), passes);
        if (passes) {
            EXPECT_EQ(scene->namePopup().node(), nullptr);
            EXPECT_FALSE(onScreen());
        } else {
            EXPECT_TRUE(onScreen());
            EXPECT_EQ(warning(), c.warning);
        }
    }
}

TEST_F(NamePopup, AWarningStaysUntilTheNextConfirmAndThePopupHoldsTheBoard) {
    putInTray(1, SINGLE_CELL, 2);
    ASSERT_TRUE(onScreen());
    confirm("张三", "123");
    EXPECT_EQ(warning(), BAD_ID);
    runSeconds(1);
    EXPECT_EQ(warning(), BAD_ID);

    // A second request while it is shown keeps the one popup.
    eng::Node* shown = scene->namePopup().node();
    scene->showVirify();
    EXPECT_EQ(scene->namePopup().node(), shown);
    EXPECT_EQ(warning(), BAD_ID);

    const std::vector<int> tray = trayShapes();
    drag(1, 7, 3);
    runSeconds(1);
    EXPECT_EQ(board(), testing_support::EMPTY_BOARD) << "the popup's cover holds the finger";
    EXPECT_EQ(trayShapes(), tray);

    confirm("", "123");
    EXPECT_EQ(warning(), EMPTY_NAME);
    confirm("张三", EIGHTEEN_DIGITS);
    EXPECT_TRUE(passed());
    EXPECT_FALSE(onScreen());

    drag(1, 7, 3);
    EXPECT_EQ(board()[7], "00020000") << "the board takes the finger once passed";
}

// Drawing a text costs memory by its length: a field takes only so much, and shows what it
// holds inside its box.
TEST_F(NamePopup, AHundredThousandCharactersTypedAreCutAtTheFieldsLimit) {
    struct Case {
        const char* field;
        std::string typed;
        std::size_t kept;
    };
    const Case cases[] = {
        {"TextField_name", std::string(100000, 'w'), 64},
        {"TextField_id", std::string(100000, '7'), 24},
    };
    for (const Case& c : cases) {
        auto* field = dynamic_cast<eng::TextInput*>(part(c.field));
        ASSERT_NE(field, nullptr);
        const eng::Vec2 at = field->convertToWorldSpace(
            eng::Vec2(field->contentSize().width, field->contentSize().height) * 0.5f);
        touchDown(at);
        touchUp(at);
        ASSERT_TRUE(field->isAttachedWithIME()) << c.field;
        eng::InputFeed::shared().insertText(c.typed);
        runFrames(1);
        EXPECT_EQ(field->text(), c.typed.substr(0, c.kept)) << c.field;

        const eng::Size box = field->contentSize();
        const eng::Rect drawn = field->label()->textRect();
        EXPECT_GE(drawn.minX(), 0) << c.field;
        EXPECT_LE(drawn.maxX(), box.width) << c.field;
        EXPECT_LE(drawn.size.height, box.height) << c.field;
    }
}

// The whole form by keys: the first Tab starts in the name field, the next visits the number,
// each field takes the typing with its caret while the frame stays on the button Enter
// presses; Enter confirms, Escape never leaves.
TEST_F(NamePopup, TabVisitsTheFieldsAndEnterConfirms) {
    eng::InputFeed& feed = eng::InputFeed::shared();
    auto* nameInput = dynamic_cast<eng::TextInput*>(part("TextField_name"));
    auto* idInput = dynamic_cast<eng::TextInput*>(part("TextField_id"));
    eng::Node* confirmButton = part("btn_cn_ok");
    ASSERT_TRUE(nameInput && idInput && confirmButton);

    EXPECT_TRUE(feed.keyPressed(eng::KEY_TAB));
    EXPECT_TRUE(nameInput->isAttachedWithIME()) << "the first Tab starts in the empty name";
    EXPECT_TRUE(nameInput->caret()->isVisible());
    ASSERT_EQ(confirmButton->children().size(), 1u) << "the focus frame";
    EXPECT_TRUE(feed.keyPressed(eng::KEY_ENTER));
    EXPECT_EQ(warning(), EMPTY_NAME);

    feed.insertText("张三");
    EXPECT_TRUE(feed.keyPressed(eng::KEY_TAB));
    EXPECT_FALSE(nameInput->caret()->isVisible());
    EXPECT_TRUE(idInput->isAttachedWithIME());
    feed.insertText(EIGHTEEN_DIGITS);
    EXPECT_EQ(nameInput->text(), "张三");
    EXPECT_EQ(idInput->text(), EIGHTEEN_DIGITS);
    EXPECT_EQ(confirmButton->children().size(), 1u);

    EXPECT_TRUE(feed.keyPressed(eng::KEY_ESCAPE));
    runFrames(1);
    EXPECT_TRUE(onScreen()) << "Escape does not leave the name check";
    EXPECT_TRUE(feed.keyPressed(eng::KEY_ENTER));
    EXPECT_TRUE(passed());
    EXPECT_FALSE(onScreen());
}

// Where the keys start and where text typed without a field goes: always the first empty field,
// so that a number is never typed into the name because the focus stood on the button.
TEST_F(NamePopup, KeysAndTypingWithoutAFieldGoToTheFirstEmptyField) {
    struct Case {
        const char* what;
        // The fields as the finger left them, before any key.
        const char* nameBefore;
        const char* idBefore;
        std::vector<eng::Key> keys;
        const char* typed;
        const char* nameAfter;
        const char* idAfter;
        // The field with the caret afterwards: "name", "id" or "" for none.
        std::string typing;
    };
    const Case cases[] = {
        {"typed before any key", "", "", {}, "张", "张", "", "name"},
        {"a first Tab on a filled name", "张三", "", {eng::KEY_TAB}, "1", "张三", "1", "id"},
        {"typed on a filled name, no key", "张三", "", {}, "1", "张三", "1", "id"},
        {"Enter, then Tab from the button, on a filled name",
         "张三",
         "",
         {eng::KEY_ENTER, eng::KEY_TAB},
         "1",
         "张三",
         "1",
         "id"},
        {"typed while the button has the focus",
         "",
         "",
         {eng::KEY_TAB, eng::KEY_TAB, eng::KEY_TAB},
         "李",
         "李",
         "",
         "name"},
        {"both filled: nowhere to go",
         "张三",
         EIGHTEEN_DIGITS,
         {},
         "x",
         "张三",
         EIGHTEEN_DIGITS,
         ""},
    };
    eng::InputFeed& feed = eng::InputFeed::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openPopup();
        auto* nameInput = dynamic_cast<eng::TextInput*>(part("TextField_name"));
        auto* idInput = dynamic_cast<eng::TextInput*>(part("TextField_id"));
        ASSERT_TRUE(nameInput && idInput);
        nameInput->setText(c.nameBefore);
        idInput->setText(c.idBefore);
        for (eng::Key key : c.keys) {
            EXPECT_TRUE(feed.keyPressed(key));
        }
        if (c.keys.size() == 3) {
            ASSERT_EQ(eng::TextInputRouter::shared().focused(), nullptr) << "the button has it";
        }
        feed.insertText(c.typed);
        EXPECT_EQ(nameInput->text(), c.nameAfter);
        EXPECT_EQ(idInput->text(), c.idAfter);
        const eng::TextInput* expected = c.typing == "name" ? nameInput
                                         : c.typing == "id" ? idInput
                                                            : nullptr;
        EXPECT_EQ(eng::TextInputRouter::shared().focused(), expected);
    }
}

}  // namespace
