/*
 * Feeds hand-made SDL events to an SdlEventRouter and checks what the engine receives from it:
 * touches, typed text, game keys and changes of the window. The builders at the top fill in one
 * event each, and the fixture provides a running scene whose listener writes touch phases to a
 * journal. The director, the touch dispatcher, the input feed and the text router are shared
 * objects, so handlers and observers set on them are taken back. Table rows run through one
 * router, so state left by a row would reach the next.
 */
#include "engine/backend/sdl/sdl_event_router.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/backend/headless/recording_audio_player.h"
#include "engine/core/release_pool.h"
#include "engine/input/input_feed.h"
#include "engine/input/touch_dispatcher.h"
#include "engine/input/touch_listener.h"
#include "engine/scene/director.h"
#include "engine/ui/text_input.h"
#include "engine/ui/text_input_router.h"

namespace eng {
namespace {

// A 492 × 844 frame with the fixed-height fit (984 × 1688 world units) in a 984 × 844 window:
// 246-point bars left and right, half a point per unit.
constexpr float BAR = 246;

// The event is a union, cleared first so that fields not set here read as zero. The which field
// tells a real mouse, 0 here, from SDL_TOUCH_MOUSEID, which SDL puts on mouse events it makes from
// a touch. Positions are cut to whole points.
SDL_Event mouseButton(Uint32 type, float x, float y, Uint8 button = SDL_BUTTON_LEFT,
                      Uint32 which = 0) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = type;
    event.button.which = which;
    event.button.button = button;
    event.button.x = int(x);
    event.button.y = int(y);
    return event;
}

SDL_Event mouseMotion(float x, float y, Uint32 which = 0) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = int(x);
    event.motion.y = int(y);
    return event;
}

// Finger positions are shares of the window.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

SDL_Event textEvent(Uint32 type, const char* text) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = type;
    if (type == SDL_TEXTINPUT) {
        // Copies at most one byte less than the field holds, so the cleared last byte still ends
        // the text. Longer text is cut, possibly inside a UTF-8 character.
        std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    } else {
        std::strncpy(event.edit.text, text, sizeof event.edit.text - 1);
    }
    return event;
}

SDL_Event key(SDL_Keycode code) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = code;
    return event;
}

// Holds the router and what the tests read back. A touch passes two mappings: the window geometry
// takes it from the window into the 492 by 844 frame, and the view takes it from there into the
// world. Both are given the same frame size, and they must agree or touches land elsewhere.
class SdlEventRouting : public ::testing::Test {
  protected:
    void SetUp() override {
        Director& director = Director::shared();
        director.reset();
        director.view().setFrameSize({492, 844});
        director.view().setDesignResolution({984, 1688}, RESOLUTION_POLICY_FIXED_HEIGHT);
        router.setGeometry(WindowGeometry({492, 844}, {984, 844}, {984, 844}));
        scene = Scene::create();
        director.runWithScene(scene);
        director.frame(0);
        // A listener over the whole world that claims every touch and notes each phase.
        TouchListener* listener = TouchListener::create();
        listener->onBegan = [this](Touch& touch) {
            note("began", touch);
            return true;
        };
        listener->onMoved = [this](Touch& touch) { note("moved", touch); };
        listener->onEnded = [this](Touch& touch) { note("ended", touch); };
        listener->onCancelled = [this](Touch& touch) { note("cancelled", touch); };
        scene->addListener(listener);
        setAudioPlayer(&audio);
    }
    void TearDown() override {
        // The player is a member of the fixture and dies with it, so the engine's pointer to it is
        // dropped first.
        setAudioPlayer(nullptr);
        TouchDispatcher::shared().reset();
        Director::shared().reset();
    }

    // Rounds to whole units so that float error does not matter: 199.9999 is written as 200.
    void note(const char* phase, const Touch& touch) {
        journal.push_back(std::string(phase) + " " +
                          std::to_string(int(std::lround(touch.location().x))) + " " +
                          std::to_string(int(std::lround(touch.location().y))));
    }
    void send(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& event : events) {
            router.handle(event);
        }
    }

    SdlEventRouter router;
    RecordingAudioPlayer audio;
    Scene* scene = nullptr;
    std::vector<std::string> journal;
};

struct TouchCase {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<std::string> journal;
};

// Window y runs down and world y up. The click at (346, 422) is 100 points right of the bar and
// 422 above the lower edge, which at half a point per unit gives 200 844. The drag starts at the
// frame's lower left corner, 0 0, and each step of 10 points moves it by 20 units. A finger at
// 0.25 of the height is 633 points above the edge, so 1266.
TEST_F(SdlEventRouting, MouseAndFingerActAsOneFinger) {
    const Uint32 twin = SDL_TOUCH_MOUSEID;
    const std::vector<TouchCase> cases = {
        {"a click maps through the bars and the view",
         {mouseButton(SDL_MOUSEBUTTONDOWN, BAR + 100, 422),
          mouseButton(SDL_MOUSEBUTTONUP, BAR + 100, 422)},
         {"began 200 844", "ended 200 844"}},
        {"a drag",
         {mouseButton(SDL_MOUSEBUTTONDOWN, BAR, 844), mouseMotion(BAR + 10, 834),
          mouseMotion(BAR + 20, 824), mouseButton(SDL_MOUSEBUTTONUP, BAR + 20, 824)},
         {"began 0 0", "moved 20 20", "moved 40 40", "ended 40 40"}},
        {"moving without a button is no touch", {mouseMotion(300, 300), mouseMotion(310, 300)}, {}},
        {"the right button is no touch",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_BUTTON_RIGHT),
          mouseButton(SDL_MOUSEBUTTONUP, 300, 300, SDL_BUTTON_RIGHT)},
         {}},
        {"a finger and its mouse twin are one touch",
         {finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f),
          mouseButton(SDL_MOUSEBUTTONDOWN, 492, 422, SDL_BUTTON_LEFT, twin),
          finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f), mouseMotion(492, 211, twin),
          finger(SDL_FINGERUP, 7, 0.5f, 0.25f),
          mouseButton(SDL_MOUSEBUTTONUP, 492, 211, SDL_BUTTON_LEFT, twin)},
         {"began 492 844", "moved 492 1266", "ended 492 1266"}},
        {"a second finger is ignored while the first is down",
         {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 2, 0.6f, 0.5f),
          finger(SDL_FINGERMOTION, 2, 0.6f, 0.4f), finger(SDL_FINGERUP, 2, 0.6f, 0.4f),
          finger(SDL_FINGERUP, 1, 0.5f, 0.5f)},
         {"began 492 844", "ended 492 844"}},
        {"the mouse is ignored while a finger is down",
         {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), mouseButton(SDL_MOUSEBUTTONDOWN, 300, 300),
          mouseMotion(310, 300), mouseButton(SDL_MOUSEBUTTONUP, 310, 300),
          finger(SDL_FINGERUP, 1, 0.5f, 0.5f)},
         {"began 492 844", "ended 492 844"}},
        {"minimising during a drag cancels it, and its release is then ignored",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 492, 422), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
          mouseButton(SDL_MOUSEBUTTONUP, 492, 422), windowEvent(SDL_WINDOWEVENT_RESTORED),
          mouseButton(SDL_MOUSEBUTTONDOWN, 492, 422), mouseButton(SDL_MOUSEBUTTONUP, 492, 422)},
         {"began 492 844", "cancelled 492 844", "began 492 844", "ended 492 844"}},
    };
    // A touch left held would make the next row's press count as a second finger, so each row must
    // end with none held. The minimising row also shows that a new press works after a cancelled
    // one.
    for (const TouchCase& row : cases) {
        journal.clear();
        send(row.events);
        EXPECT_EQ(journal, row.journal) << row.name;
        EXPECT_EQ(TouchDispatcher::shared().heldTouchCount(), 0u) << row.name;
    }
}

// The focused input's text after a sequence of platform events.
struct TypingCase {
    const char* name;
    std::vector<SDL_Event> events;
    std::string text;
    bool keyboardOpenAfter;
};

TEST_F(SdlEventRouting, TypedTextReachesTheFocusedInput) {
    const std::vector<TypingCase> cases = {
        {"committed text, Chinese included",
         {textEvent(SDL_TEXTINPUT, "张"), textEvent(SDL_TEXTINPUT, "三 ok")},
         "张三 ok",
         true},
        {"backspace takes the last character whole",
         {textEvent(SDL_TEXTINPUT, "李四"), key(SDLK_BACKSPACE)},
         "李",
         true},
        // While the input method composes, backspace edits the composition, not the text.
        {"keys during a composition belong to the input method",
         {textEvent(SDL_TEXTINPUT, "a"), textEvent(SDL_TEXTEDITING, "zhong"), key(SDLK_BACKSPACE),
          textEvent(SDL_TEXTEDITING, "zhon"), textEvent(SDL_TEXTINPUT, "中"), key(SDLK_BACKSPACE),
          key(SDLK_BACKSPACE)},
         "",
         true},
        {"return ends the typing",
         {textEvent(SDL_TEXTINPUT, "王"), key(SDLK_RETURN), textEvent(SDL_TEXTINPUT, "x")},
         "王",
         false},
    };
    // Each row types into a new input. Detaching it closes the keyboard, which the first check of
    // the next row relies on; after the return row typing has already ended, and detaching is
    // called all the same.
    for (const TypingCase& row : cases) {
        TextInput* input = TextInput::create();
        input->setContentSize({400, 80});
        scene->addChild(input);
        EXPECT_FALSE(router.keyboardOpen()) << row.name;
        input->attachWithIME();
        EXPECT_TRUE(router.keyboardOpen()) << row.name;
        send(row.events);
        EXPECT_EQ(input->text(), row.text) << row.name;
        EXPECT_EQ(router.keyboardOpen(), row.keyboardOpenAfter) << row.name;
        input->detachWithIME();
        input->removeFromParent();
    }
}

SDL_Event keyWith(SDL_Keycode code, Uint16 mod, Uint8 repeat = 0) {
    SDL_Event event = key(code);
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    return event;
}

// The keys the feed's handler hears: every game key while no field types, only the keys that
// leave a field while one does (digits and letters are typed text then).
TEST_F(SdlEventRouting, GameKeysReachTheKeyHandler) {
    std::vector<std::string> heard;
    InputFeed::shared().setKeyHandler([&heard](Key pressed) {
        heard.emplace_back(keyName(pressed));
        return true;
    });
    // Keypad digits arrive under the same names as the others, and Tab with Shift has a name of
    // its own. Of the two repeats only Left is heard; a held 2 is not. The q is no game key and is
    // dropped, which leaves nine names from eleven events.
    send({key(SDLK_1), key(SDLK_KP_3), keyWith(SDLK_TAB, KMOD_LSHIFT), key(SDLK_LEFT),
          keyWith(SDLK_LEFT, KMOD_NONE, 1), keyWith(SDLK_2, KMOD_NONE, 1), key(SDLK_SPACE),
          key(SDLK_r), key(SDLK_p), key(SDLK_ESCAPE), key(SDLK_q)});
    EXPECT_EQ(heard, (std::vector<std::string>{"1", "3", "Shift+Tab", "Left", "Left", "Space", "R",
                                               "P", "Escape"}));

    heard.clear();
    TextInput* input = TextInput::create();
    scene->addChild(input);
    input->attachWithIME();
    // Only three of the seven keys reach the handler now. It returns true for Enter, so the router
    // does not end the typing, unlike the return row of the typing test, which sets no handler.
    send({key(SDLK_1), key(SDLK_r), key(SDLK_SPACE), key(SDLK_LEFT), key(SDLK_TAB),
          key(SDLK_RETURN), key(SDLK_ESCAPE)});
    EXPECT_EQ(heard, (std::vector<std::string>{"Tab", "Enter", "Escape"}));
    EXPECT_TRUE(input->isAttachedWithIME()) << "an Enter the handler took is not a newline";
    InputFeed::shared().setKeyHandler(nullptr);
    input->removeFromParent();
}

// While no field types, SDL sends keys but no text: a letter or digit key the game does not use
// is handed on as the character it types, for the game to give a field; keys the game used,
// the space and keys with Ctrl are not.
TEST_F(SdlEventRouting, KeysTheGameDoesNotUseTypeTheirCharacterWhileNoFieldTypes) {
    std::vector<std::string> typed;
    TextInputRouter::shared().setUnclaimedTextHandler([&typed](std::string_view text) {
        typed.emplace_back(text);
        return true;
    });
    InputFeed::shared().setKeyHandler([](Key pressed) { return pressed == KEY_2; });
    // Shift and Caps Lock each make the x a capital and together cancel out, giving X, X, x. The 2
    // is missing because the handler used it, while 1 and r, game keys as well, are handed on
    // because it declined them. Shift with 5 and F1 type nothing.
    send({key(SDLK_a), keyWith(SDLK_x, KMOD_LSHIFT), keyWith(SDLK_x, KMOD_CAPS),
          keyWith(SDLK_x, KMOD_LSHIFT | KMOD_CAPS), key(SDLK_1), key(SDLK_2), key(SDLK_KP_0),
          key(SDLK_KP_9), key(SDLK_SPACE), keyWith(SDLK_c, KMOD_LCTRL),
          keyWith(SDLK_5, KMOD_LSHIFT), key(SDLK_r), key(SDLK_F1)});
    EXPECT_EQ(typed, (std::vector<std::string>{"a", "X", "X", "x", "1", "0", "9", "r"}));
    TextInputRouter::shared().setUnclaimedTextHandler(nullptr);
    InputFeed::shared().setKeyHandler(nullptr);
}

// Counts the calls and does nothing more, so a loop that goes on running shows that the router
// left the stopping to it.
class CountingLifecycle : public DesktopLifecycle {
  public:
    void onBackground() override { ++backgrounds; }
    void onForeground() override { ++foregrounds; }
    int backgrounds = 0;
    int foregrounds = 0;
};

TEST_F(SdlEventRouting, MinimiseAndRestoreStopAndRestartTheLoopAndTheSound) {
    Director& director = Director::shared();
    // No lifecycle is set, so the router itself stops the director and pauses the sound, and
    // undoes both on restoring.
    send({windowEvent(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_TRUE(router.inBackground());
    EXPECT_FALSE(director.isAnimating());
    EXPECT_TRUE(audio.paused());
    send({windowEvent(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_FALSE(router.inBackground());
    EXPECT_TRUE(director.isAnimating());
    EXPECT_FALSE(audio.paused());
    EXPECT_TRUE(router.takeRepaint()) << "a restored window is painted again";
}

TEST_F(SdlEventRouting, AnAppLifecycleHearsEachChangeOnce) {
    CountingLifecycle lifecycle;
    router.setLifecycle(&lifecycle);
    // One change can come as two events. Shown while already in front counts for nothing,
    // minimised and hidden are one departure, and restored and shown are one return.
    send({windowEvent(SDL_WINDOWEVENT_SHOWN), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
          windowEvent(SDL_WINDOWEVENT_HIDDEN), windowEvent(SDL_WINDOWEVENT_RESTORED),
          windowEvent(SDL_WINDOWEVENT_SHOWN)});
    EXPECT_EQ(lifecycle.backgrounds, 1);
    EXPECT_EQ(lifecycle.foregrounds, 1);
    EXPECT_TRUE(Director::shared().isAnimating()) << "the app's handlers replace the default";
    // The lifecycle is a local and the router outlives it, so the pointer is taken back here.
    router.setLifecycle(nullptr);
}

// What a session recorder hears of the window, in the order the game meets it.
class WindowJournal : public InputObserver {
  public:
    void onTouch(TouchPhase phase, int, Vec2) override {
        seen.push_back("touch " + std::to_string(phase));
    }
    void onText(std::string_view) override {}
    void onBackspace() override {}
    void onKey(Key) override {}
    void onWindow(WindowEvent event) override { seen.push_back("window " + std::to_string(event)); }
    std::vector<std::string> seen;
};

TEST_F(SdlEventRouting, WindowChangesReachTheInputFeedInTheirOrder) {
    WindowJournal heard;
    InputFeed::shared().setObserver(&heard);
    // Five events give six entries. The press is touch 0, losing focus window 2, minimising window
    // 0, restoring window 1 and regaining focus window 3. The extra touch 3 is the cancelled
    // finger, which must come before window 0.
    send({mouseButton(SDL_MOUSEBUTTONDOWN, BAR + 100, 400), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED),
          windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    InputFeed::shared().setObserver(nullptr);
    // The held finger is cancelled before the app leaves, so a replay lifts it the same way.
    EXPECT_EQ(heard.seen, (std::vector<std::string>{"touch 0", "window 2", "touch 3", "window 0",
                                                    "window 1", "window 3"}));
    EXPECT_TRUE(Director::shared().isAnimating());
}

TEST_F(SdlEventRouting, ClosingAndResizingAreReported) {
    EXPECT_FALSE(router.takeWindowChanged());
    send({windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)});
    EXPECT_TRUE(router.takeWindowChanged());
    EXPECT_FALSE(router.takeWindowChanged()) << "taken once";
    SDL_Event quit;
    std::memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    for (const SDL_Event& event : {windowEvent(SDL_WINDOWEVENT_CLOSE), quit}) {
        // Each event gets a new router, because a request left by the close event would hide a
        // quit event that did nothing. Neither event needs the geometry, so none is set.
        SdlEventRouter fresh;
        EXPECT_FALSE(fresh.quitRequested());
        fresh.handle(event);
        EXPECT_TRUE(fresh.quitRequested()) << "event type " << event.type;
    }
}

}  // namespace
}  // namespace eng
