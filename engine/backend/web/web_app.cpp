#include "engine/backend/web/web_app.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/assets/texture_preparation.h"
#include "engine/audio/audio_player.h"
#include "engine/backend/web/canvas_text.h"
#include "engine/backend/web/fetch_transport.h"
#include "engine/backend/web/persistent_directory.h"
#include "engine/backend/web/web_audio_player.h"
#include "engine/backend/web/web_canvas.h"
#include "engine/backend/web/web_content.h"
#include "engine/backend/web/web_gl_renderer.h"
#include "engine/backend/web/web_keyboard.h"
#include "engine/backend/web/web_pointer_input.h"
#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "engine/input/input_feed.h"
#include "engine/net/http_client.h"
#include "engine/scene/director.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/session/playback_overlay.h"
#include "engine/session/recording_playback.h"
#include "engine/store/key_value_store.h"

// web_app.js
extern "C" {
void tavolinPageInstall();
void tavolinPageFirstFrame(double milliseconds);
void tavolinPageFailed(const char* message);
void tavolinPageEnded();
}

namespace eng {

namespace {

// The longest step a frame takes: after a stall (a slow tab, a debugger) the game moves on
// instead of leaping ahead.
constexpr double MAX_FRAME_TIME = 0.25;

class WebApp {
  public:
    WebApp(const WebSettings& settings, WebStart start, WebDump dump, WebLifecycle* lifecycle)
        : settings_(settings),
          start_(std::move(start)),
          dump_(std::move(dump)),
          lifecycle_(lifecycle ? lifecycle : &defaultLifecycle_) {}

    void open();
    const std::string& dump();
    std::size_t framesRun() const { return framesRun_; }
    std::size_t framesPainted() const { return framesPainted_; }
    // The canvas has new pixels, blank: the next frame paints whatever it shows.
    void repaint() { renderer_.forgetShown(); }
    void watch(RecordingPlayback& playback);

  private:
    bool makeContext();
    void begin();
    void fail(const std::string& message);
    static EM_BOOL onAnimationFrame(double time, void* self);
    bool frame(double time);
    static EM_BOOL onVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
    static EM_BOOL onFocus(int type, const EmscriptenFocusEvent* event, void* self);
    static EM_BOOL onContextLost(int type, const void* reserved, void* self);
    static EM_BOOL onContextRestored(int type, const void* reserved, void* self);

    WebSettings settings_;
    WebStart start_;
    WebDump dump_;
    WebLifecycle defaultLifecycle_;
    WebLifecycle* lifecycle_ = nullptr;
    WebGlRenderer renderer_;
    CanvasText text_;
    WebKeyboard keyboard_;
    WebPointerInput pointer_;
    WebAudioPlayer audio_;
    FetchTransport http_;
    PersistentDirectory storage_;
    RecordingPlayback* playback_ = nullptr;
    std::optional<PlaybackOverlay> overlay_;
    std::string lastDump_;
    // The browser's time of the previous frame in milliseconds; 0 before the first and after a
    // return from the background.
    double lastFrameTime_ = 0;
    bool hidden_ = false;
    bool contextLost_ = false;
    bool painted_ = false;
    bool contentFailed_ = false;
    std::size_t framesRun_ = 0;
    std::size_t framesPainted_ = 0;
};

// The page's one app, reached by window.tavolin. Never destroyed: the browser runs its frames
// after main() has returned.
WebApp* theApp = nullptr;

bool WebApp::makeContext() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = settings_.surface.alpha;
    attributes.depth = settings_.surface.depth;
    attributes.stencil = settings_.surface.stencil;
    attributes.antialias = settings_.surface.antialias;
    attributes.premultipliedAlpha = EM_TRUE;
    // Kept between frames: an unchanged frame is not drawn again, and tests read the pixels.
    attributes.preserveDrawingBuffer = EM_TRUE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(WebCanvas::SELECTOR, &attributes);
    if (context <= 0) {
        return false;
    }
    return emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS;
}

void WebApp::fail(const std::string& message) {
    logLine("web: " + message);
    tavolinPageFailed(message.c_str());
}

void WebApp::open() {
    tavolinPageInstall();
    Director::shared().view().setFrameSize(WebCanvas::fitToPage(settings_.designSize));
    if (!makeContext()) {
        fail("this browser cannot draw with WebGL");
        return;
    }
    if (!renderer_.init()) {
        fail("the WebGL drawing could not be set up");
        return;
    }
    FileUtils::shared().setResourceRoot(settings_.resourceRoot);
    // A lost context forgets its textures; they are uploaded again on their first draw.
    setTexturePreparer([this](Texture& texture) {
        if (!contextLost_) {
            renderer_.prepare(texture);
        }
    });
    text_.install();
    keyboard_.install();
    setAudioPlayer(&audio_);
    HttpClient::shared().setTransport(&http_);
    pointer_.install([this] { audio_.unlock(); });
    // Hiding and showing reach the lifecycle through the input feed, so that a recording holds
    // them and a replay gives them again.
    InputFeed::shared().setWindowHandler([this](WindowEvent event) {
        if (event == WINDOW_EVENT_BACKGROUND) {
            lifecycle_->onBackground();
        } else if (event == WINDOW_EVENT_FOREGROUND) {
            lifecycle_->onForeground();
        }
    });
    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onFocus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onFocus);
    emscripten_set_webglcontextlost_callback(WebCanvas::SELECTOR, this, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback(WebCanvas::SELECTOR, this, EM_FALSE,
                                                 onContextRestored);
    // Keys count as a gesture too, for a player who types before touching anything.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                    [](int, const EmscriptenKeyboardEvent*, void* self) -> EM_BOOL {
                                        static_cast<WebApp*>(self)->audio_.unlock();
                                        return EM_FALSE;
                                    });
    if (settings_.keepsFiles) {
        storage_.mount(settings_.writableDirectory, [this](bool) { begin(); });
        return;
    }
    ::mkdir(settings_.writableDirectory.c_str(), 0700);
    begin();
}

void WebApp::watch(RecordingPlayback& playback) {
    playback_ = &playback;
    overlay_.emplace();
    const Size frame = playback.start().view;
    WebCanvas::holdFrame(frame);
    Director::shared().view().setFrameSize(frame);
    repaint();
}

void WebApp::begin() {
    if (settings_.startsWithAllContent && !WebContent::arrived()) {
        WebContent::whenArrived([this](std::optional<std::string> failure) {
            if (failure) {
                fail(*failure);
            } else {
                begin();
            }
        });
        return;
    }
    FileUtils& files = FileUtils::shared();
    if (settings_.keepsFiles) {
        files.setWritableDirectory(storage_.folder());
        files.setWriteObserver([this](const std::string& path) {
            if (path.rfind(storage_.folder(), 0) == 0) {
                storage_.persist();
            }
        });
    } else {
        files.setWritableDirectory(settings_.writableDirectory);
    }
    KeyValueStore::shared().reload();
    if (!start_()) {
        fail("the game did not start");
        return;
    }
    emscripten_request_animation_frame_loop(onAnimationFrame, this);
}

EM_BOOL WebApp::onAnimationFrame(double time, void* self) {
    return static_cast<WebApp*>(self)->frame(time) ? EM_TRUE : EM_FALSE;
}

bool WebApp::frame(double time) {
    Director& director = Director::shared();
    double dt = director.animationInterval();
    if (lastFrameTime_ > 0) {
        dt = std::clamp((time - lastFrameTime_) / 1000, 0.0, MAX_FRAME_TIME);
    }
    lastFrameTime_ = time;
    if (!contentFailed_) {
        if (std::optional<std::string> failure = WebContent::failure()) {
            contentFailed_ = true;
            fail(*failure);
        }
    }
    text_.setPixelsPerUnit(director.view().scale());
    if (!contextLost_) {
        renderer_.setPictureScale(director.view().scale());
    }
    if (playback_) {
        // A hidden page watches nothing: the recording waits where it is.
        if (!hidden_) {
            playback_->showFrame();
        }
    } else {
        if (settings_.beforeFrame) {
            settings_.beforeFrame(dt);
        }
        director.frame(float(dt));
    }
    ++framesRun_;
    if (director.hasEnded()) {
        // A page cannot close itself: the last picture would stay, its buttons looking live.
        logLine("web: the game ended; the page takes its picture away");
        tavolinPageEnded();
        return false;
    }
    if (hidden_ || contextLost_) {
        return true;
    }
    const DrawList& list =
        overlay_ ? overlay_->over(director.drawList(), director.view(), playback_->overlayText())
                 : director.drawList();
    if (!painted_ || !renderer_.shows(list)) {
        renderer_.paint(list, director.view());
        if (renderer_.paintedLeftEdge()) {
            WebCanvas::leftEdgeChanged();
        }
        ++framesPainted_;
        if (!painted_) {
            painted_ = true;
            const Size frame = director.view().frameSize();
            logf("web: WebGL canvas %g x %g pixels, first frame %.0f ms after the page began",
                 double(frame.width), double(frame.height), time);
            tavolinPageFirstFrame(time);
        }
    }
    return true;
}

EM_BOOL WebApp::onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    auto* app = static_cast<WebApp*>(self);
    const bool hidden = event->hidden != 0;
    if (hidden == app->hidden_) {
        return EM_FALSE;
    }
    app->hidden_ = hidden;
    if (!hidden) {
        // The time spent hidden is not a frame's step.
        app->lastFrameTime_ = 0;
    }
    InputFeed::shared().window(hidden ? WINDOW_EVENT_BACKGROUND : WINDOW_EVENT_FOREGROUND);
    return EM_FALSE;
}

EM_BOOL WebApp::onFocus(int type, const EmscriptenFocusEvent*, void*) {
    InputFeed::shared().window(type == EMSCRIPTEN_EVENT_FOCUS ? WINDOW_EVENT_FOCUS_GAINED
                                                              : WINDOW_EVENT_FOCUS_LOST);
    return EM_FALSE;
}

EM_BOOL WebApp::onContextLost(int, const void*, void* self) {
    auto* app = static_cast<WebApp*>(self);
    app->contextLost_ = true;
    app->renderer_.forgetLostContext();
    logLine("web: the browser took the WebGL context away; drawing waits for it to return");
    // Taken, so that the browser offers the context back.
    return EM_TRUE;
}

EM_BOOL WebApp::onContextRestored(int, const void*, void* self) {
    auto* app = static_cast<WebApp*>(self);
    if (!app->renderer_.init()) {
        app->fail("the WebGL drawing could not be set up again");
        return EM_TRUE;
    }
    app->contextLost_ = false;
    // The restored canvas is blank: forgetting what it showed makes the next frame paint.
    app->renderer_.forgetShown();
    logLine("web: the WebGL context is back");
    return EM_TRUE;
}

const std::string& WebApp::dump() {
    lastDump_ = dump_ ? dump_(audio_.takePlayed()) : std::string("null");
    return lastDump_;
}

}  // namespace

void watchInPage(RecordingPlayback& playback) {
    if (theApp) {
        theApp->watch(playback);
    }
}

void runWebApp(const WebSettings& settings, WebStart start, WebDump dump, WebLifecycle* lifecycle) {
    if (theApp) {
        logLine("web: runWebApp called twice; the page already runs its app");
        return;
    }
    theApp = new WebApp(settings, std::move(start), std::move(dump), lifecycle);
    theApp->open();
}

}  // namespace eng

// Called by web_app.js for window.tavolin. The text lives until the next dump.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tavolinWebDump() {
    return eng::theApp ? eng::theApp->dump().c_str() : "null";
}

// The world centre of the front-most visible node named `name` in the running scene, as the
// headless runner's tap finds it; 0 when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE int tavolinWebFindNode(const char* name, float* world) {
    eng::Scene* scene = eng::Director::shared().runningScene();
    if (!scene) {
        return 0;
    }
    const std::vector<eng::Node*> order = eng::nodesInDrawingOrder(scene);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if ((*it)->name() == name) {
            const eng::Size size = (*it)->contentSize();
            const eng::Vec2 centre =
                (*it)->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
            world[0] = centre.x;
            world[1] = centre.y;
            return 1;
        }
    }
    return 0;
}

// A world point in canvas pixels, y downwards.
extern "C" EMSCRIPTEN_KEEPALIVE void tavolinWebWorldToFrame(float x, float y, float* frame) {
    const eng::Vec2 point = eng::Director::shared().view().worldToFrame(eng::Vec2(x, y));
    frame[0] = point.x;
    frame[1] = point.y;
}

extern "C" EMSCRIPTEN_KEEPALIVE double tavolinWebFramesRun() {
    return eng::theApp ? double(eng::theApp->framesRun()) : 0;
}

// Called by web_canvas.js when a resized page gave the canvas other pixels, in the same shape.
extern "C" EMSCRIPTEN_KEEPALIVE void tavolinWebCanvasResized(float width, float height) {
    eng::Director::shared().view().setFrameSize(eng::Size(width, height));
    if (eng::theApp) {
        eng::theApp->repaint();
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE double tavolinWebFramesPainted() {
    return eng::theApp ? double(eng::theApp->framesPainted()) : 0;
}
