#include "engine/backend/sdl/desktop_app.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/assets/texture_preparation.h"
#include "engine/audio/audio_player.h"
#include "engine/backend/sdl/frame_pacer.h"
#include "engine/backend/sdl/frame_time_log.h"
#include "engine/backend/sdl/initial_window_size.h"
#include "engine/backend/sdl/mixer_audio_player.h"
#include "engine/backend/sdl/renderer_choice.h"
#include "engine/backend/sdl/sdl_event_router.h"
#include "engine/backend/sdl/window_geometry.h"
#include "engine/backend/software/frame_painter.h"
#include "engine/backend/software/ttf_text.h"
#include "engine/core/log.h"
#include "engine/scene/director.h"
#include "engine/session/playback_overlay.h"
#include "engine/session/recording_playback.h"

namespace eng {

namespace {

double secondsNow() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// SDL falls back to drivers that show nothing when there is no display; those only count when
// they were asked for. With no display named and no driver asked for, SDL is not even tried:
// its Wayland probe would print an error about XDG_RUNTIME_DIR before our own line.
bool hasDisplay(std::string& reason) {
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    const auto named = [](const char* variable) {
        const char* value = SDL_getenv(variable);
        return value && *value;
    };
    if (!(requested && *requested) && !named("DISPLAY") && !named("WAYLAND_DISPLAY")) {
        reason = "neither DISPLAY nor WAYLAND_DISPLAY names one";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (invisible && !(requested && *requested)) {
        reason = "neither DISPLAY nor WAYLAND_DISPLAY names one";
        return false;
    }
    return true;
}

const char* rendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "unknown";
}

Size windowSizeFor(const DesktopSettings& settings) {
    const Size wanted(settings.designSize.width * settings.windowShare,
                      settings.designSize.height * settings.windowShare);
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        usable = {0, 0, 0, 0};
    }
    return initialWindowSize(wanted, Size(float(usable.w), float(usable.h)));
}

// The playback's keys; false for any other, which the window's router may have.
bool steerPlayback(RecordingPlayback& playback, const SDL_KeyboardEvent& key, bool& leave) {
    switch (key.keysym.sym) {
        case SDLK_SPACE:
            if (!key.repeat) {
                playback.togglePause();
                logf("watch: %s at frame %llu", playback.paused() ? "paused" : "playing",
                     static_cast<unsigned long long>(playback.frame()));
            }
            return true;
        case SDLK_RIGHT:
            playback.step();
            return true;
        case SDLK_1:
        case SDLK_2:
        case SDLK_4:
        case SDLK_KP_1:
        case SDLK_KP_2:
        case SDLK_KP_4: {
            const SDL_Keycode sym = key.keysym.sym;
            playback.setSpeed(sym == SDLK_1 || sym == SDLK_KP_1   ? 1
                              : sym == SDLK_2 || sym == SDLK_KP_2 ? 2
                                                                  : 4);
            logf("watch: speed %d at frame %llu", playback.speed(),
                 static_cast<unsigned long long>(playback.frame()));
            return true;
        }
        case SDLK_ESCAPE:
            leave = true;
            return true;
        default:
            return false;
    }
}

class DesktopApp {
  public:
    DesktopApp(DesktopLifecycle* lifecycle, RecordingPlayback* playback, bool closesAtPlaybackEnd)
        : playback_(playback), closesAtPlaybackEnd_(closesAtPlaybackEnd) {
        router_.setLifecycle(lifecycle);
    }
    ~DesktopApp();

    bool open(const DesktopSettings& settings);
    void run(double launched);

  private:
    void measureWindow();
    // Whether the frame changed the picture, which is then on screen.
    bool paint();
    void runFrame(double dt);

    RecordingPlayback* playback_ = nullptr;
    bool closesAtPlaybackEnd_ = false;
    // Made with the text backend, over a playback's frames.
    std::optional<PlaybackOverlay> overlay_;
    // The playback's end has been seen on screen.
    bool playbackEndSeen_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    FramePainter* painter_ = nullptr;
    // The window surface keeps what was drawn on it: only the changed area goes to the screen.
    bool outputKeepsPixels_ = false;
    SdlEventRouter router_;
    TtfText text_;
    MixerAudioPlayer audio_;
    FramePacer pacer_;
    FrameTimeLog frameTimes_;
    WindowGeometry geometry_;
    Size frame_;
    // Compared, never followed: only whether the running scene is another one matters.
    const Scene* shownScene_ = nullptr;
    int scenesShown_ = 0;
};

DesktopApp::~DesktopApp() {
    setAudioPlayer(nullptr);
    setTexturePreparer({});
    delete painter_;
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
}

bool DesktopApp::open(const DesktopSettings& settings) {
    const Size size = windowSizeFor(settings);
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, int(size.width), int(size.height),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        logf("desktop: cannot open a window: %s", SDL_GetError());
        return false;
    }
    if (prefersSoftwareRenderer(SDL_getenv("SDL_RENDER_DRIVER"))) {
        // SDL would otherwise show the software renderer's window surface through OpenGL, which
        // loads the very rasteriser this choice avoids.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        logLine("desktop: no graphics device; drawing with SDL's software renderer");
    } else {
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    if (!renderer_) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        logf("desktop: cannot draw in the window: %s", SDL_GetError());
        return false;
    }
    // SDL's software renderer draws on the window's surface, which only our updates show.
    SDL_RendererInfo info;
    outputKeepsPixels_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    painter_ = new FramePainter(renderer_, SDL_GetWindowPixelFormat(window_), outputKeepsPixels_);
    setTexturePreparer([this](Texture& texture) { painter_->quads().prepare(texture); });
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    // The frame keeps the window's first shape: the game chooses its fit from it once. A watched
    // recording is laid out for the view it was recorded in, whatever this window is.
    frame_ = playback_ ? playback_->start().view : Size(float(width), float(height));
    Director::shared().view().setFrameSize(frame_);
    measureWindow();
    text_.install(true);
    if (playback_) {
        overlay_.emplace();
    }
    setAudioPlayer(&audio_);
    return true;
}

void DesktopApp::measureWindow() {
    int pointsWide = 0, pointsHigh = 0, pixelsWide = 0, pixelsHigh = 0;
    SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
    SDL_GetRendererOutputSize(renderer_, &pixelsWide, &pixelsHigh);
    const WindowGeometry measured(frame_, Size(float(pointsWide), float(pointsHigh)),
                                  Size(float(pixelsWide), float(pixelsHigh)));
    // A minimised window has no area: the last usable mapping stands until it is back.
    if (measured.isUsable()) {
        geometry_ = measured;
        router_.setGeometry(geometry_);
    }
}

bool DesktopApp::paint() {
    const Rect area = geometry_.frameInOutput();
    const SDL_Rect frame{int(std::lround(area.minX())), int(std::lround(area.minY())),
                         int(std::lround(area.size.width)), int(std::lround(area.size.height))};
    Director& director = Director::shared();
    const DrawList& list =
        overlay_ ? overlay_->over(director.drawList(), director.view(), playback_->overlayText())
                 : director.drawList();
    if (!painter_->paint(list, geometry_.worldToOutput(director.view()), frame)) {
        return false;
    }
    if (outputKeepsPixels_) {
        SDL_RenderFlush(renderer_);
        const std::vector<SDL_Rect>& rects = painter_->lastArea().rects();
        if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size())) != 0) {
            logf("desktop: cannot show the frame: %s", SDL_GetError());
        }
    } else {
        SDL_RenderPresent(renderer_);
    }
    return true;
}

void DesktopApp::runFrame(double dt) {
    if (!playback_) {
        Director::shared().frame(float(dt));
        return;
    }
    // A minimised window watches nothing: the recording waits where it is.
    if (!router_.inBackground()) {
        playback_->showFrame();
    }
}

void DesktopApp::run(double launched) {
    Director& director = Director::shared();
    bool shownOnce = false;
    bool leave = false;
    const auto handle = [&](const SDL_Event& event) {
        if (!(playback_ && event.type == SDL_KEYDOWN &&
              steerPlayback(*playback_, event.key, leave))) {
            router_.handle(event);
        }
    };
    while (!router_.quitRequested() && !director.hasEnded() && !leave) {
        SDL_Event event;
        // In the background nothing animates: the loop sleeps until the window comes back.
        if (router_.inBackground() && SDL_WaitEventTimeout(&event, 250)) {
            handle(event);
        }
        while (SDL_PollEvent(&event)) {
            handle(event);
        }
        if (router_.takeWindowChanged()) {
            measureWindow();
        }
        const float pixelsPerUnit = director.view().scale() * geometry_.scale();
        text_.setPixelsPerUnit(pixelsPerUnit);
        painter_->quads().setPictureScale(pixelsPerUnit);
        const double frameStart = secondsNow();
        runFrame(pacer_.beginFrame(secondsNow(), director.animationInterval()));
        if (director.hasEnded()) {
            break;
        }
        if (director.runningScene() != shownScene_) {
            shownScene_ = director.runningScene();
            ++scenesShown_;
            painter_->quads().startScene();
        }
        if (router_.takeRepaint()) {
            painter_->repaintWhole();
        }
        // Only what changed is painted, and an unchanged frame not at all: an idle game screen
        // costs almost nothing.
        const bool painted = !router_.inBackground() && paint();
        frameTimes_.add(frameStart - launched, (secondsNow() - frameStart) * 1000, painted,
                        scenesShown_);
        if (painted && !shownOnce) {
            shownOnce = true;
            const double elapsed = (secondsNow() - launched) * 1000;
            logf("desktop: %s renderer, frame %g x %g pixels", rendererName(renderer_),
                 double(frame_.width), double(frame_.height));
            std::printf("ready: first frame shown %.0f ms after start\n", elapsed);
            std::fflush(stdout);
        }
        if (playback_ && playback_->ended() && !playbackEndSeen_) {
            playbackEndSeen_ = true;
            // The last frame is on screen: the window closes on it or stays.
            if (closesAtPlaybackEnd_) {
                break;
            }
        }
        const double wait = pacer_.waitBeforeNextFrame(secondsNow());
        if (wait > 0 && !router_.inBackground()) {
            SDL_Delay(Uint32(wait * 1000));
        }
    }
}

}  // namespace

int runDesktopApp(const DesktopSettings& settings, const DesktopStart& start,
                  DesktopLifecycle* lifecycle) {
    const double launched = secondsNow();
#if defined(__GLIBC__)
    // A fixed threshold keeps every decoded image and SDL texture in its own mapping, which goes
    // back to the system when freed. glibc would otherwise raise the threshold past the first
    // sprite sheet it frees and serve the next ones from the heap, where what a scene leaves
    // behind stays resident.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    // The mouse is the finger already; SDL must not invent touches from it as well.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The input method draws its own composition, so Chinese can be typed before the game sees
    // the text.
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    std::string reason;
    if (!hasDisplay(reason)) {
        logf("no display: %s; try tavolin-headless or ./play --web", reason.c_str());
        SDL_Quit();
        return 1;
    }
    int status = 0;
    {
        DesktopApp app(lifecycle, settings.playback, settings.closesAtPlaybackEnd);
        if (!app.open(settings)) {
            status = 1;
        } else if (!start()) {
            logLine("desktop: the game did not start");
            status = 1;
        } else {
            app.run(launched);
        }
        Director::shared().end();
        Director::shared().frame(0);
    }
    SDL_Quit();
    return status;
}

}  // namespace eng
