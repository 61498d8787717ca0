// The pause button and the settings popup on a real game screen, pressed by the finger: the
// board's lock while the popup is open, the restart that happens once, the two switches through
// the sound gate, and the agreement links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/timer_keys.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "engine/host/desktop_host_table.h"
#include "engine/input/input_feed.h"
#include "engine/layout/timeline.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "platform/bp_operation.h"
#include "shell/open_address.h"
#include "tests/board/game_fixture.h"

namespace {

using testing_support::BoardRows;
using testing_support::EMPTY_BOARD;
using testing_support::runFrames;
using testing_support::runSeconds;
using Sounds = std::vector<std::string>;

// The paths are compared whole and in playing order, so a list such as {CLICK, LAYER_IN} also
// fails when the two sounds swap places.
constexpr const char* CLICK = "res/sound/btn_pause.mp3";
constexpr const char* LAYER_IN = "res/sound/layer_in.mp3";
constexpr const char* LAYER_OUT = "res/sound/layer_out.mp3";
constexpr const char* DEAL = "res/sound/SCRAPE_Hollow_Fade_In_Out_mono.mp3";
// Longer than the popup's "out" (15 frames).
constexpr float OUT_ENDED = 0.5f;

// A piece of one cell, and the board it leaves when dropped on the bottom-left corner in colour 2.
constexpr int SINGLE_CELL = 0;
// The first string is row 0, the top, and the last is row 7, so the 2 stands where drag(0, 7, 0)
// drops the piece: tray slot 0, row 7, column 0.
const BoardRows ONE_CELL = {"00000000", "00000000", "00000000", "00000000",
                            "00000000", "00000000", "00000000", "20000000"};
// Seven of the eight cells of row 0 are filled. One cell dropped at row 0, column 7 completes the
// line, and clearing it leaves EMPTY_BOARD.
const BoardRows ROW_BUT_ONE = {"11111110", "00000000", "00000000", "00000000",
                               "00000000", "00000000", "00000000", "00000000"};

// Builds on the game screen of GameTest and adds a host that counts vibrations and an opener that
// records addresses. Tests press buttons by name and then read the popup, the store and the
// recorded sounds.
class SettingsPopup : public testing_support::GameTest {
  protected:
    // The host and the opener are installed before the base set-up, so that calls made while the
    // screen is being built already reach them.
    void SetUp() override {
        host.add(BPOperation::className_appActivity, "vibrate", "()V", [this](auto) {
            ++vibrations;
            return eng::HostValue{};
        });
        eng::setHostCallRoutine(&host);
        setAddressOpener([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
        GameTest::SetUp();
        // A failed ASSERT only leaves the function it stands in, so a failure in the base set-up
        // or in prepareStore has to be caught here, before the screen is used.
        if (HasFatalFailure()) {
            return;
        }
        // The dealt pieces have slid in.
        runSeconds(0.7f);
        // Drops the sounds of the start and the deal, so that a test's first takePlayed() holds
        // only what its own presses caused.
        sounds.takePlayed();
    }
    // The screen goes first, while the host and the opener are still in place. Both must then be
    // unhooked, because they refer to members of this fixture, which is about to be destroyed.
    void TearDown() override {
        GameTest::TearDown();
        setAddressOpener({});
        eng::setHostCallRoutine(nullptr);
    }

    // Runs before the screen is made: the popups' pictures, so that the buttons have a size a
    // finger can hit, and a player who has passed the name check.
    void prepareStore(eng::KeyValueStore& store) override {
        GameTest::prepareStore(store);
        ASSERT_TRUE(eng::SpriteFrameCache::shared().addSpriteSheet("res/csb/popup.plist"));
        store.setBool("nameIsVirifyed", true);
    }

    // A finger down and up, a frame apart, on the front-most visible node of that name.
    void press(const std::string& name) {
        // Looked up afresh on each press, as the node in front can change when the popup opens or
        // closes.
        eng::Node* node = frontMost(name);
        ASSERT_NE(node, nullptr) << "no visible " << name;
        const eng::Size size = node->contentSize();
        // Half the content size is the centre in the node's own space: (50, 30) for a button of
        // 100 x 60. The conversion then takes in the position and scale of its parents.
        const eng::Vec2 at = node->convertToWorldSpace(eng::Vec2(size.width, size.height) * 0.5f);
        touchDown(at);
        runFrames(1);
        touchUp(at);
        runFrames(1);
    }
    eng::Node* frontMost(const std::string& name) const {
        // Nodes drawn later cover earlier ones, so walking the drawing order backwards meets the
        // topmost match first.
        const std::vector<eng::Node*> order = eng::nodesInDrawingOrder(scene);
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            if ((*it)->name() == name) {
                return *it;
            }
        }
        return nullptr;
    }

    // False for a popup that was not loaded as well as for a hidden one.
    bool popupShown() const {
        return scene->settingsPopup().node() && scene->settingsPopup().node()->isVisible();
    }
    std::string switchPicture(const char* name) const {
        auto* button =
            dynamic_cast<eng::Button*>(GameScene::findNode(scene->settingsPopup().node(), name));
        // A missing button gives a text such as "(no btn_voice)", so the comparison fails with a
        // readable message instead of a null access.
        return button ? button->normalImage().name() : "(no " + std::string(name) + ")";
    }
    // A key that was not stored reads as false, which means sound and vibration are on.
    bool stored(const char* key) const { return eng::KeyValueStore::shared().getBool(key, false); }

    // Leaves the popup open with its "in" finished and the opening sounds dropped, so the caller
    // can compare the sounds of its next press alone.
    void openSettings() {
        press("btn_pause");
        ASSERT_TRUE(popupShown());
        runSeconds(OUT_ENDED);
        sounds.takePlayed();
    }

    // The engine is given this member's address, so it has to stay in place until TearDown clears
    // the routine.
    eng::DesktopHostTable host;
    int vibrations = 0;
    std::vector<std::string> opened;
};

TEST_F(SettingsPopup, ThePauseButtonOpensItAndLocksTheBoardUntilClose) {
    ASSERT_NE(scene->settingsPopup().node(), nullptr);
    EXPECT_FALSE(popupShown()) << "the layout starts it hidden";
    // Colour 2 matches the 2 in ONE_CELL, which the last drag of this test is compared with.
    putInTray(0, SINGLE_CELL, 2);
    press("btn_pause");
    EXPECT_TRUE(popupShown());
    EXPECT_TRUE(scene->round().inputLocked());
    EXPECT_EQ(scene->settingsPopup().timeline()->animationName(), "in");
    // Taking the sounds also empties the record, so the check after btn_close sees only the
    // closing pair.
    EXPECT_EQ(sounds.takePlayed(), (Sounds{CLICK, LAYER_IN}));
    runSeconds(OUT_ENDED);

    drag(0, 7, 0);
    // Gives a wrongly accepted drop time to show before the board is declared untouched.
    runSeconds(1);
    EXPECT_EQ(board(), EMPTY_BOARD) << "the board ignores the finger while the popup is open";

    eng::LogCapture log;
    press("btn_close");
    EXPECT_TRUE(log.contains("btn_close"));
    EXPECT_FALSE(scene->round().inputLocked()) << "unlocked at once, before the popup has gone";
    EXPECT_EQ(sounds.takePlayed(), (Sounds{CLICK, LAYER_OUT}));
    // The "out" is still running here: the popup stays visible until it ends, although the board
    // is already free.
    EXPECT_EQ(scene->settingsPopup().timeline()->animationName(), "out");
    runSeconds(OUT_ENDED);
    EXPECT_FALSE(popupShown());

    // The same piece is dragged again without refilling the tray, so this also shows that the
    // ignored drag did not use it up.
    drag(0, 7, 0);
    EXPECT_EQ(board(), ONE_CELL) << "the board takes the finger again, on the same round";
}

// Escape closes the popup through its close button, where the focus frame stands: the frame
// fades with the popup instead of staying opaque over it until it is gone.
TEST_F(SettingsPopup, TheFocusFrameFadesOutWithThePopup) {
    openSettings();
    eng::InputFeed& feed = eng::InputFeed::shared();
    ASSERT_TRUE(feed.keyPressed(eng::KEY_TAB));
    eng::Node* close = GameScene::findNode(scene->settingsPopup().node(), "btn_close");
    ASSERT_NE(close, nullptr);
    // The frame is a child of the focused button, so finding exactly one child proves that Tab put
    // the focus on btn_close.
    ASSERT_EQ(close->children().size(), 1u) << "the focus frame";
    const eng::Node* frame = close->children()[0];
    ASSERT_FALSE(frame->children().empty());
    ASSERT_TRUE(feed.keyPressed(eng::KEY_ESCAPE));
    int fading = 0;
    // The panel fades over the last ten frames of the "out".
    for (int f = 0; f < 15 && popupShown(); ++f) {
        runFrames(1);
        // The displayed opacity includes the fading of the parents. At 255 the fade has not begun
        // and there is nothing to compare; at 128, say, each bar may show 128 at most.
        const unsigned char button = close->displayedOpacity();
        if (button < 255) {
            ++fading;
            for (const eng::Node* bar : frame->children()) {
                EXPECT_LE(bar->displayedOpacity(), button) << "frame " << f;
            }
        }
    }
    // Without this count the test would pass with no bar compared, if the button vanished at once
    // instead of fading.
    EXPECT_GT(fading, 3) << "the close button faded in so few frames";
}

TEST_F(SettingsPopup, RestartPressedTwiceBeforeItsOutEndsStartsOneRound) {
    // A score other than zero makes the reset by the restart visible.
    parts().scoring().setScore(40);
    openSettings();
    press("btn_restart");
    EXPECT_EQ(scene->scoring().score(), 0);
    // Restart plays the deal sound and no LAYER_OUT, although the popup leaves by the same "out"
    // as with btn_close.
    EXPECT_EQ(sounds.takePlayed(), (Sounds{CLICK, DEAL}));
    EXPECT_EQ(scene->settingsPopup().timeline()->animationName(), "out");
    // Marks the new round: a second restart would clear it.
    setBoard(ONE_CELL);
    // Comes a few frames after the first press, well within the 15 frames of the "out", so the
    // button is still there to be hit.
    press("btn_restart");
    EXPECT_EQ(board(), ONE_CELL);
    // The ignored press does not even click.
    EXPECT_EQ(sounds.takePlayed(), Sounds{});
    runSeconds(OUT_ENDED);
    EXPECT_FALSE(popupShown());
    EXPECT_FALSE(scene->round().inputLocked()) << "the new round unlocks the board";
    EXPECT_FALSE(scene->settingsPopup().restartPending());

    // Once the popup has gone, restart works again.
    openSettings();
    // The board still holds ONE_CELL from above, so an empty board proves that this restart took
    // effect.
    press("btn_restart");
    EXPECT_EQ(board(), EMPTY_BOARD);
}

TEST_F(SettingsPopup, TheRestartedRoundIsANewDealNotTheSavedOne) {
    // The saved game gets a board unlike a new one, and loading is switched on. If the restart
    // took the saved round, row 0 would come back with its seven cells.
    setBoard(ROW_BUT_ONE);
    ASSERT_TRUE(scene->saveGameData());
    parts().round().setLoadSavedGame(true);
    openSettings();
    press("btn_restart");
    EXPECT_FALSE(scene->round().loadSavedGame());
    EXPECT_EQ(board(), EMPTY_BOARD);
    EXPECT_EQ(scene->round().state(), STATE_PLAYING);
    for (const Block* piece : scene->tray().pieces()) {
        EXPECT_NE(piece, nullptr) << "a fresh tray is dealt";
    }
}

// Each press flips effects and music together; the click comes after the flip, so muting is
// silent and unmuting is heard.
TEST_F(SettingsPopup, TheVoiceSwitchMutesEffectsAndItsOwnClick) {
    openSettings();
    // The rows are consecutive presses on one popup, each starting from the state the row before
    // left. The last one mutes, which the check after btn_close relies on.
    const struct {
        bool muted;
        Sounds heard;
        const char* picture;
    } presses[] = {
        {true, {}, "btn_switch_voice_w.png"},
        {false, {CLICK}, "btn_switch_voice.png"},
        {true, {}, "btn_switch_voice_w.png"},
    };
    EXPECT_EQ(switchPicture("btn_voice"), "btn_switch_voice.png");
    for (const auto& p : presses) {
        SCOPED_TRACE(p.muted ? "muting" : "unmuting");
        eng::LogCapture log;
        // Counts file writes during the press. One write means that both flags are saved together;
        // with two, the store could be left with only one of them changed.
        int writes = 0;
        eng::FileUtils::shared().setWriteObserver([&](const std::string&) { ++writes; });
        press("btn_voice");
        // The observer refers to a local of this loop pass, so it must be removed before the pass
        // ends.
        eng::FileUtils::shared().setWriteObserver(nullptr);
        EXPECT_EQ(writes, 1) << "the two voices reach the store apart";
        EXPECT_TRUE(log.contains("btn_voice"));
        EXPECT_EQ(sounds.takePlayed(), p.heard);
        EXPECT_EQ(SoundManager::getInstance().isEffectMute(), p.muted);
        EXPECT_EQ(stored("effectMute"), p.muted);
        EXPECT_EQ(stored("musicMute"), p.muted);
        EXPECT_EQ(switchPicture("btn_voice"), p.picture);
        // The other switch must keep its picture, as the two settings are independent.
        EXPECT_EQ(switchPicture("btn_shake"), "btn_switch_shake.png");
    }
    press("btn_close");
    EXPECT_EQ(sounds.takePlayed(), Sounds{}) << "muted effects stay silent";
}

TEST_F(SettingsPopup, TurningVibrationOnVibratesOnceAndTurningItOffNever) {
    openSettings();
    // The rows run in sequence from vibration on. The middle row is the only one that expects a
    // vibration, as turning it on gives a sample of it.
    const struct {
        bool off;
        int vibrations;
        const char* picture;
    } presses[] = {
        {true, 0, "btn_switch_shake_w.png"},
        {false, 1, "btn_switch_shake.png"},
        {true, 0, "btn_switch_shake_w.png"},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.off ? "turning off" : "turning on");
        // Reset for each press, so a vibration in one row is not counted in the next.
        vibrations = 0;
        eng::LogCapture log;
        press("btn_shake");
        EXPECT_TRUE(log.contains("btn_shake"));
        EXPECT_EQ(vibrations, p.vibrations);
        // The click belongs to the sound effects, so it is heard whichever way vibration is
        // switched.
        EXPECT_EQ(sounds.takePlayed(), Sounds{CLICK});
        EXPECT_EQ(SoundManager::getInstance().isVibrateOff(), p.off);
        EXPECT_EQ(stored("isCloseVibrate"), p.off);
        EXPECT_EQ(switchPicture("btn_shake"), p.picture);
        EXPECT_EQ(switchPicture("btn_voice"), "btn_switch_voice.png");
    }
}

TEST_F(SettingsPopup, TheLinksOpenTheirAgreementPages) {
    openSettings();
    const struct {
        const char* button;
        const char* page;
    } links[] = {
        {"btn_privacy_agreement", "privacy_policy.html"},
        {"btn_terms_of_service", "user_agreement.html"},
    };
    for (const auto& link : links) {
        SCOPED_TRACE(link.button);
        // Cleared for each link, so the size of 1 below means one address for this press, not one
        // in total.
        opened.clear();
        eng::LogCapture log;
        press(link.button);
        EXPECT_TRUE(log.contains(link.button));
        ASSERT_EQ(opened.size(), 1u);
        // Only the page name at the end is compared, so the rest of the address may change without
        // breaking the test.
        EXPECT_TRUE(opened[0].ends_with(link.page)) << opened[0];
        EXPECT_TRUE(popupShown()) << "a link leaves the popup open";
    }
}

// The engine may call pause too; it must neither open the popup nor lock the board then.
TEST_F(SettingsPopup, PauseActsOnlyDuringPlayOnAnUnlockedBoard) {
    // Only a round in play with a free board opens the popup; each of the other rows breaks one of
    // these two conditions.
    const struct {
        const char* name;
        GameState state;
        bool locked;
        bool opens;
    } cases[] = {
        {"playing", STATE_PLAYING, false, true},
        {"board locked", STATE_PLAYING, true, false},
        {"tutorial step 1", STATE_TUTORIAL_1, false, false},
        {"tutorial step 3", STATE_TUTORIAL_3, false, false},
        {"round over", STATE_OVER, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Hides the popup directly, without its "out", so that each row starts closed whatever the
        // row before did.
        scene->settingsPopup().node()->setVisible(false);
        parts().round().setState(c.state);
        parts().round().setInputLocked(c.locked);
        // Called directly and not through the button, as the engine would call it.
        scene->pause();
        EXPECT_EQ(popupShown(), c.opens);
        // The lock ends up set if it was set before or the popup opened. "board locked" stays
        // locked with no popup, while "tutorial step 1" must stay unlocked.
        EXPECT_EQ(scene->round().inputLocked(), c.locked || c.opens);
        EXPECT_EQ(sounds.takePlayed(), c.opens ? (Sounds{CLICK, LAYER_IN}) : Sounds{});
        // Lets an opened popup finish its "in" before the next row hides it.
        runSeconds(OUT_ENDED);
    }
}

// Opening the popup is no engine pause: a line check due after a drop still runs under it.
TEST_F(SettingsPopup, ARoundsCallbacksKeepRunningWhileItIsOpen) {
    setBoard(ROW_BUT_ONE);
    putInTray(0, SINGLE_CELL, 2);
    drag(0, 0, 7);
    // The check must still be pending when the popup opens; otherwise the line could be gone
    // already and the test would prove nothing.
    ASSERT_TRUE(scene->isScheduled(timer_keys::LINE_CHECK));
    press("btn_pause");
    ASSERT_TRUE(popupShown());
    runSeconds(1);
    // The seven cells and the dropped one were cleared under the open popup.
    EXPECT_EQ(board(), EMPTY_BOARD);
    EXPECT_GT(scene->scoring().score(), 0);
    EXPECT_TRUE(popupShown());
}

// This fixture stores neither flag, so both switches start with their "on" pictures.
TEST_F(SettingsPopup, SwitchesShowTheStoredFlagsFromTheStart) {
    EXPECT_EQ(switchPicture("btn_voice"), "btn_switch_voice.png");
    EXPECT_EQ(switchPicture("btn_shake"), "btn_switch_shake.png");
}

// Stores the flags before the screen is made, as if an earlier run had switched both off.
class SettingsPopupWithSwitchesOff : public SettingsPopup {
  protected:
    void prepareStore(eng::KeyValueStore& store) override {
        SettingsPopup::prepareStore(store);
        // musicMute is not set here: the voice switch is expected to show "off" from effectMute.
        store.setBool("effectMute", true);
        store.setBool("isCloseVibrate", true);
    }
};

TEST_F(SettingsPopupWithSwitchesOff, SwitchesShowTheStoredFlagsFromTheStart) {
    EXPECT_EQ(switchPicture("btn_voice"), "btn_switch_voice_w.png");
    EXPECT_EQ(switchPicture("btn_shake"), "btn_switch_shake_w.png");
    press("btn_pause");
    // The press itself works, but its click and the popup's own sound are both held back by the
    // stored flag.
    EXPECT_EQ(sounds.takePlayed(), Sounds{}) << "stored muted, silent from the first press";
}

// Every entry makes a fresh timeline; the one before must not stay behind to fight it.
TEST_F(SettingsPopup, AReenteredScreenOpensAndClosesItAsBefore) {
    // The number after the first entry is the measure for the later ones.
    const std::size_t actions = scene->settingsPopup().node()->numberOfRunningActions();
    // Two visits, so that a timeline left behind on each entry would add up: one too many after
    // the first, two after the second.
    for (int visit = 0; visit < 2; ++visit) {
        eng::Director::shared().pushScene(eng::Scene::create());
        // The scene change needs a frame to take place, so the game screen has really been left
        // before it is entered again.
        runFrames(1);
        eng::Director::shared().popScene();
        runFrames(2);
    }
    EXPECT_EQ(scene->settingsPopup().node()->numberOfRunningActions(), actions);
    // The fresh timeline stands at its start and plays nothing until the popup is opened.
    EXPECT_EQ(scene->settingsPopup().timeline()->currentFrame(), 0);
    // The same wait as in SetUp, so that the screen has settled before the button is pressed.
    runSeconds(0.7f);
    openSettings();
    press("btn_close");
    runSeconds(OUT_ENDED);
    EXPECT_FALSE(popupShown());
    EXPECT_FALSE(scene->round().inputLocked());
}

}  // namespace
