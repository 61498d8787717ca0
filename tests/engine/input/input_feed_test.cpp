/*
 * Drives the shared input feed with touches, text, keys and window events, and checks who hears of
 * each and in what order. The observer and the game's side write into one journal, which is
 * compared whole. Touches reach the game through a listener on a running scene, while keys and
 * window events go to handlers that a test sets itself. The feed, the director and the dispatcher
 * are shared by all tests, so the fixture clears them around each one.
 */
#include "engine/input/input_feed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/touch_dispatcher.h"
#include "engine/input/touch_listener.h"
#include "engine/scene/director.h"

namespace eng {
namespace {

// Writes what it is told, and what the game then saw, into one journal, so the order shows.
class JournalObserver : public InputObserver {
  public:
    explicit JournalObserver(std::vector<std::string>& journal) : journal_(journal) {}
    // The phase is written as its number: 0 began, 1 moved, 2 ended, 3 cancelled. Coordinates are
    // cut to whole numbers, so a touch 3 beginning at {10, 20} reads "seen touch 0 3 10,20".
    void onTouch(TouchPhase phase, int id, Vec2 world) override {
        journal_.push_back("seen touch " + std::to_string(phase) + " " + std::to_string(id) + " " +
                           std::to_string(int(world.x)) + "," + std::to_string(int(world.y)));
    }
    void onText(std::string_view utf8) override {
        journal_.push_back("seen text " + std::string(utf8));
    }
    void onBackspace() override { journal_.push_back("seen backspace"); }
    void onKey(Key key) override { journal_.push_back("seen key " + std::string(keyName(key))); }
    // Written as a number too: 0 background, 1 foreground, 2 focus lost.
    void onWindow(WindowEvent event) override {
        journal_.push_back("seen window " + std::to_string(event));
    }

  private:
    std::vector<std::string>& journal_;
};

class Feed : public ::testing::Test {
  public:
    void SetUp() override {
        Director::shared().reset();
        Scene* scene = Scene::create();
        Director::shared().runWithScene(scene);
        Director::shared().frame(1.0f / 60);
        TouchListener* listener = TouchListener::create();
        // Answers true for every touch; the tests then expect its later phases at the callbacks
        // below.
        listener->onBegan = [this](Touch& touch) {
            journal.push_back("game began " + std::to_string(int(touch.location().x)));
            return true;
        };
        listener->onMoved = [this](Touch&) { journal.push_back("game moved"); };
        listener->onEnded = [this](Touch&) { journal.push_back("game ended"); };
        listener->onCancelled = [this](Touch&) { journal.push_back("game cancelled"); };
        scene->addListener(listener);
        InputFeed::shared().setObserver(&observer);
    }
    void TearDown() override {
        // The feed outlives the fixture: an observer or a handler left in it would point at a
        // destroyed object.
        InputFeed::shared().setObserver(nullptr);
        InputFeed::shared().setKeyHandler(nullptr);
        InputFeed::shared().setWindowHandler(nullptr);
        // A hold left on would drop the input of the next test.
        InputFeed::shared().holdLiveInput(false);
        TouchDispatcher::shared().reset();
        Director::shared().reset();
    }

    // Must stay declared before the observer, which keeps a reference to it: members are built in
    // this order and destroyed in reverse.
    std::vector<std::string> journal;
    JournalObserver observer{journal};
};

TEST_F(Feed, TheObserverSeesEachTouchBeforeTheGameDoes) {
    InputFeed& feed = InputFeed::shared();
    feed.touch(TOUCH_PHASE_BEGAN, 3, {10, 20});
    feed.touch(TOUCH_PHASE_MOVED, 3, {11, 20});
    feed.touch(TOUCH_PHASE_ENDED, 3, {12, 20});
    // Touch 3 has ended, so the cancelled phase needs a second touch, under another id.
    feed.touch(TOUCH_PHASE_BEGAN, 4, {30, 40});
    feed.touch(TOUCH_PHASE_CANCELLED, 4, {30, 40});
    EXPECT_EQ(journal,
              (std::vector<std::string>{
                  "seen touch 0 3 10,20", "game began 10", "seen touch 1 3 11,20", "game moved",
                  "seen touch 2 3 12,20", "game ended", "seen touch 0 4 30,40", "game began 30",
                  "seen touch 3 4 30,40", "game cancelled"}));
}

TEST_F(Feed, KeysGoToTheHandlerWhichSaysWhetherItUsedThem) {
    InputFeed& feed = InputFeed::shared();
    // The observer still hears of the key, so the journal opens with "seen key Enter" and no game
    // line after it.
    EXPECT_FALSE(feed.keyPressed(KEY_ENTER)) << "no handler";
    feed.setKeyHandler([this](Key key) {
        journal.push_back("game key " + std::string(keyName(key)));
        // Refusing one key shows that the feed passes on the handler's own answer, not merely that
        // a handler is set.
        return key != KEY_ESCAPE;
    });
    EXPECT_TRUE(feed.keyPressed(KEY_LEFT));
    EXPECT_FALSE(feed.keyPressed(KEY_ESCAPE));
    EXPECT_EQ(journal, (std::vector<std::string>{"seen key Enter", "seen key Left", "game key Left",
                                                 "seen key Escape", "game key Escape"}));
}

TEST_F(Feed, TypingIsSeenEvenWithNoFieldFocused) {
    InputFeed::shared().insertText("12");
    InputFeed::shared().deleteBackward();
    EXPECT_EQ(journal, (std::vector<std::string>{"seen text 12", "seen backspace"}));
}

TEST_F(Feed, WindowEventsReachTheHandlerAfterTheObserver) {
    InputFeed& feed = InputFeed::shared();
    // Sent before there is a handler: it leaves "seen window 2" with no "app window" line.
    feed.window(WINDOW_EVENT_FOCUS_LOST);
    feed.setWindowHandler(
        [this](WindowEvent event) { journal.push_back("app window " + std::to_string(event)); });
    feed.window(WINDOW_EVENT_BACKGROUND);
    feed.window(WINDOW_EVENT_FOREGROUND);
    EXPECT_EQ(journal, (std::vector<std::string>{"seen window 2", "seen window 0", "app window 0",
                                                 "seen window 1", "app window 1"}));
}

// A watched recording plays through the same door the window's mouse would use: while it
// plays, only what it gives may pass.
TEST_F(Feed, HeldLiveInputIsDroppedWhileAReplayingScopeStillPasses) {
    InputFeed& feed = InputFeed::shared();
    feed.setKeyHandler([](Key) { return true; });
    feed.setWindowHandler(
        [this](WindowEvent event) { journal.push_back("app window " + std::to_string(event)); });
    // From here even the observer hears nothing, and a key counts as unused although the handler
    // would accept it.
    feed.holdLiveInput(true);
    feed.touch(TOUCH_PHASE_BEGAN, 0, {1, 1});
    feed.touch(TOUCH_PHASE_ENDED, 0, {1, 1});
    feed.insertText("x");
    feed.deleteBackward();
    EXPECT_FALSE(feed.keyPressed(KEY_SPACE));
    feed.window(WINDOW_EVENT_FOCUS_LOST);
    EXPECT_EQ(journal, std::vector<std::string>{});
    {
        // Input passes for as long as this object lives, with the hold still on.
        InputFeed::Replaying replaying;
        feed.touch(TOUCH_PHASE_BEGAN, 0, {5, 5});
        EXPECT_TRUE(feed.keyPressed(KEY_P));
        feed.window(WINDOW_EVENT_BACKGROUND);
    }
    // The scope is over but the hold is not, so this end is dropped and the touch begun at 5,5
    // stays down.
    feed.touch(TOUCH_PHASE_ENDED, 0, {5, 5});
    feed.holdLiveInput(false);
    // Its position tells it from the dropped end: the journal must show 6,6, and the game's touch
    // ends only now.
    feed.touch(TOUCH_PHASE_ENDED, 0, {6, 6});
    EXPECT_EQ(journal, (std::vector<std::string>{"seen touch 0 0 5,5", "game began 5", "seen key P",
                                                 "seen window 0", "app window 0",
                                                 "seen touch 2 0 6,6", "game ended"}));
}

TEST(KeyNames, EveryKeyNameReadsBackAsItsKey) {
    for (Key key : {KEY_1, KEY_2, KEY_3, KEY_TAB, KEY_SHIFT_TAB, KEY_LEFT, KEY_RIGHT, KEY_UP,
                    KEY_DOWN, KEY_ENTER, KEY_SPACE, KEY_ESCAPE, KEY_R, KEY_P}) {
        // The round trip also fails if two keys share a name, since the name can read back as only
        // one of them.
        ASSERT_EQ(keyFromName(keyName(key)), key) << keyName(key);
    }
    // Names match exactly: no other case, synonym, leading space or empty name is accepted, nor a
    // digit past the three keys.
    for (std::string_view other : {"", "enter", "Return", "4", " Tab"}) {
        EXPECT_EQ(keyFromName(other), std::nullopt) << "'" << other << "'";
    }
}

}  // namespace
}  // namespace eng
