#include "engine/backend/sdl/sdl_event_router.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "engine/input/input_feed.h"
#include "engine/scene/director.h"
#include "engine/ui/text_input_router.h"

namespace eng {

SdlEventRouter::SdlEventRouter() {
    // SDL starts text input with the video subsystem; until an input is focused no input
    // method should catch the keys.
    SDL_StopTextInput();
    // Both hooks capture this object, so the destructor has to remove them, and a second router
    // would take them over from the first.
    TextInputRouter::shared().setKeyboardHook(
        [this](bool open, Rect worldRect) { setKeyboard(open, worldRect); });
    // Background and foreground reach the lifecycle through the input feed, so that a recording
    // holds them and a replay gives them again.
    InputFeed::shared().setWindowHandler([this](WindowEvent event) {
        if (event == WINDOW_EVENT_BACKGROUND) {
            lifecycle_->onBackground();
        } else if (event == WINDOW_EVENT_FOREGROUND) {
            lifecycle_->onForeground();
        }
    });
}

SdlEventRouter::~SdlEventRouter() {
    TextInputRouter::shared().setKeyboardHook(nullptr);
    InputFeed::shared().setWindowHandler(nullptr);
}

// Only the pointer is kept, so the object must outlive its use here; null goes back to the
// built-in default. The window handler reads lifecycle_ at each event, so a change applies from
// the next one.
void SdlEventRouter::setLifecycle(DesktopLifecycle* lifecycle) {
    lifecycle_ = lifecycle ? lifecycle : &defaultLifecycle_;
}

// Reading clears the flag, so several size events between two calls are answered by a single true.
bool SdlEventRouter::takeWindowChanged() {
    return std::exchange(windowChanged_, false);
}

bool SdlEventRouter::takeRepaint() {
    return std::exchange(repaint_, false);
}

void SdlEventRouter::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground();
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            break;
        // A touch screen reports each finger twice: as a finger and as a mouse with the touch
        // id. Only the finger is taken.
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                fingerDown(FINGER_SOURCE_MOUSE, Vec2(float(event.button.x), float(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only while a mouse press is being followed; plain hovering sends
            // nothing.
            if (event.motion.which != SDL_TOUCH_MOUSEID && source_ == FINGER_SOURCE_MOUSE) {
                fingerMoved(Vec2(float(event.motion.x), float(event.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                source_ == FINGER_SOURCE_MOUSE) {
                fingerUp(Vec2(float(event.button.x), float(event.button.y)));
            }
            break;
        case SDL_FINGERDOWN:
            // A second finger is ignored while the first is down, and the stored id keeps its
            // motion and release from being taken for the first one's.
            if (source_ == FINGER_SOURCE_NONE) {
                touchFinger_ = event.tfinger.fingerId;
                fingerDown(FINGER_SOURCE_TOUCH, touchPoint(event.tfinger));
            }
            break;
        case SDL_FINGERMOTION:
            if (source_ == FINGER_SOURCE_TOUCH && event.tfinger.fingerId == touchFinger_) {
                fingerMoved(touchPoint(event.tfinger));
            }
            break;
        case SDL_FINGERUP:
            if (source_ == FINGER_SOURCE_TOUCH && event.tfinger.fingerId == touchFinger_) {
                fingerUp(touchPoint(event.tfinger));
            }
            break;
        case SDL_TEXTEDITING:
            // The unfinished text is kept only to tell handleKey that an input method is
            // composing; an empty string ends that state.
            composition_ = event.edit.text;
            break;
        case SDL_TEXTINPUT:
            // Committed text ends the composition, and without this clearing handleKey would go on
            // dropping keys.
            composition_.clear();
            InputFeed::shared().insertText(event.text.text);
            break;
        case SDL_KEYDOWN:
            handleKey(event.key);
            break;
        default:
            break;
    }
}

void SdlEventRouter::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            quitRequested_ = true;
            break;
        // Minimising can bring both events; inBackground_ lets only the first one through.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            // Maximising a window that was never in the background sends no foreground event but
            // still asks for a repaint.
            enterForeground();
            repaint_ = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            windowChanged_ = true;
            repaint_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            repaint_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            InputFeed::shared().window(WINDOW_EVENT_FOCUS_GAINED);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            InputFeed::shared().window(WINDOW_EVENT_FOCUS_LOST);
            break;
        default:
            break;
    }
}

namespace {

// The game's key for an SDL key, if it has one.
std::optional<Key> gameKey(const SDL_Keysym& keysym) {
    switch (keysym.sym) {
        case SDLK_1:
        case SDLK_KP_1:
            return KEY_1;
        case SDLK_2:
        case SDLK_KP_2:
            return KEY_2;
        case SDLK_3:
        case SDLK_KP_3:
            return KEY_3;
        case SDLK_TAB:
            // Shift matters for Tab alone; the other keys map the same whatever modifiers are
            // held.
            return (keysym.mod & KMOD_SHIFT) ? KEY_SHIFT_TAB : KEY_TAB;
        case SDLK_LEFT:
            return KEY_LEFT;
        case SDLK_RIGHT:
            return KEY_RIGHT;
        case SDLK_UP:
            return KEY_UP;
        case SDLK_DOWN:
            return KEY_DOWN;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KEY_ENTER;
        case SDLK_SPACE:
            return KEY_SPACE;
        case SDLK_ESCAPE:
            return KEY_ESCAPE;
        case SDLK_r:
            return KEY_R;
        case SDLK_p:
            return KEY_P;
        default:
            return std::nullopt;
    }
}

// The letter or digit a key types, for a key pressed while no text input has the keyboard
// (SDL then sends no text): the game may give it to a field, whose typing then goes on
// through SDL's text input. Keys with Ctrl, Alt or the system key type nothing.
std::optional<std::string> typedCharacter(const SDL_Keysym& keysym) {
    if (keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) {
        return std::nullopt;
    }
    const SDL_Keycode sym = keysym.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) {
        const bool upper = ((keysym.mod & KMOD_SHIFT) != 0) != ((keysym.mod & KMOD_CAPS) != 0);
        return std::string(1, char((upper ? 'A' : 'a') + (sym - SDLK_a)));
    }
    if (sym >= SDLK_0 && sym <= SDLK_9 && !(keysym.mod & KMOD_SHIFT)) {
        return std::string(1, char(sym));
    }
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) {
        return std::string(1, char('1' + (sym - SDLK_KP_1)));
    }
    if (sym == SDLK_KP_0) {
        return std::string("0");
    }
    return std::nullopt;
}

// While a text input has the keyboard, digits, letters and the space are what is typed.
bool movesOutOfTheField(Key key) {
    return key == KEY_TAB || key == KEY_SHIFT_TAB || key == KEY_ENTER || key == KEY_ESCAPE;
}

}  // namespace

void SdlEventRouter::handleKey(const SDL_KeyboardEvent& event) {
    if (!composition_.empty()) {
        return;
    }
    InputFeed& feed = InputFeed::shared();
    if (keyboardOpen_ && event.keysym.sym == SDLK_BACKSPACE) {
        feed.deleteBackward();
        return;
    }
    const std::optional<Key> key = gameKey(event.keysym);
    if (!key) {
        if (!keyboardOpen_) {
            if (std::optional<std::string> typed = typedCharacter(event.keysym)) {
                feed.insertText(*typed);
            }
        }
        return;
    }
    if (keyboardOpen_ && !movesOutOfTheField(*key)) {
        return;
    }
    // A held arrow walks on; any other key acts once per press.
    const bool walks = *key == KEY_LEFT || *key == KEY_RIGHT || *key == KEY_UP || *key == KEY_DOWN;
    if (event.repeat && !walks) {
        return;
    }
    const bool used = feed.keyPressed(*key);
    // Enter that nothing takes still ends the typing, as a newline does.
    if (!used && keyboardOpen_ && *key == KEY_ENTER) {
        feed.insertText("\n");
    }
    // A digit or letter key the game has no use for here (a popup's field waits) is typed.
    if (!used && !keyboardOpen_) {
        if (std::optional<std::string> typed = typedCharacter(event.keysym)) {
            feed.insertText(*typed);
        }
    }
}

Vec2 SdlEventRouter::touchPoint(const SDL_TouchFingerEvent& event) const {
    // Finger positions are shares of the window's size.
    const Size window = geometry_.windowPoints();
    // A finger at (0.25, 0.5) in a window of 492x844 points lands at (123, 422).
    return Vec2(event.x * window.width, event.y * window.height);
}

void SdlEventRouter::fingerDown(FingerSource source, Vec2 windowPoint) {
    // The first pointer down wins: a mouse press during a touch is dropped, and so is any press in
    // the background.
    if (source_ != FINGER_SOURCE_NONE || inBackground_) {
        return;
    }
    source_ = source;
    // The position is remembered because a cancel has no event of its own to take one from.
    lastWorld_ = geometry_.windowPointToWorld(Director::shared().view(), windowPoint);
    InputFeed::shared().touch(TOUCH_PHASE_BEGAN, FINGER, lastWorld_);
}

void SdlEventRouter::fingerMoved(Vec2 windowPoint) {
    lastWorld_ = geometry_.windowPointToWorld(Director::shared().view(), windowPoint);
    InputFeed::shared().touch(TOUCH_PHASE_MOVED, FINGER, lastWorld_);
}

void SdlEventRouter::fingerUp(Vec2 windowPoint) {
    // Releasing the source lets the next press, from mouse or finger, start a new touch.
    source_ = FINGER_SOURCE_NONE;
    lastWorld_ = geometry_.windowPointToWorld(Director::shared().view(), windowPoint);
    InputFeed::shared().touch(TOUCH_PHASE_ENDED, FINGER, lastWorld_);
}

void SdlEventRouter::enterBackground() {
    if (inBackground_) {
        return;
    }
    inBackground_ = true;
    // A finger held while the window goes away never comes up in this window.
    if (source_ != FINGER_SOURCE_NONE) {
        source_ = FINGER_SOURCE_NONE;
        InputFeed::shared().touch(TOUCH_PHASE_CANCELLED, FINGER, lastWorld_);
    }
    // Sent after the cancel, so that the touch is over before the lifecycle's background handler
    // is called.
    InputFeed::shared().window(WINDOW_EVENT_BACKGROUND);
}

void SdlEventRouter::enterForeground() {
    // Foreground events are passed on only as the partner of an earlier background one, so the
    // lifecycle's calls stay paired.
    if (!inBackground_) {
        return;
    }
    inBackground_ = false;
    InputFeed::shared().window(WINDOW_EVENT_FOREGROUND);
}

void SdlEventRouter::setKeyboard(bool open, Rect worldRect) {
    keyboardOpen_ = open;
    // Leftover composition text from the previous input would make handleKey drop every key.
    composition_.clear();
    if (!open) {
        SDL_StopTextInput();
        return;
    }
    // The candidate window goes below the input: the rectangle is in window points, y down.
    const View& view = Director::shared().view();
    const Vec2 a = geometry_.worldToWindowPoint(view, worldRect.origin);
    const Vec2 b = geometry_.worldToWindowPoint(view, Vec2(worldRect.maxX(), worldRect.maxY()));
    SDL_Rect rect;
    // The flip between world and window can swap the corners, hence the minimum and the absolute
    // differences: corners at (100, 600) and (300, 560) give x 100, y 560, width 200 and height
    // 40.
    rect.x = int(std::min(a.x, b.x));
    rect.y = int(std::min(a.y, b.y));
    rect.w = int(std::abs(b.x - a.x));
    rect.h = int(std::abs(b.y - a.y));
    // The rectangle is set first, so that the input method knows the place when text input starts.
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
}

}  // namespace eng
