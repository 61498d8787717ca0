/*
 * Shows the loading screen, asks for consent when none is stored, loads the game's sheets, images
 * and sounds in numbered steps, and then puts the game screen on. init builds the layout and,
 * where needed, the consent popup; onEnter starts the per-frame update after a delay. One progress
 * value drives both the bar and the steps, and it stands still until consent is given. Past a set
 * progress, update hands over once the advertising library is ready or the wait for it has run
 * out.
 */
#include "shell/loading_scene.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <span>

#include "shell/game_scene.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/audio/audio_player.h"
#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "engine/layout/lay_out.h"
#include "engine/layout/layout_loader.h"
#include "engine/layout/timeline.h"
#include "engine/scene/director.h"
#include "engine/ui/button.h"
#include "engine/ui/loading_bar.h"
#include "persistence/settings_keys.h"
#include "platform/host_bridge.h"
#include "shell/agreement_pages.h"
#include "shell/game_screen_pictures.h"

namespace {

// The loading steps: what step k loads. The popup sheet is asked for twice; the cache reads it
// once.
constexpr const char* STEP_1_SHEETS[] = {"res/csb/popup.plist"};
constexpr const char* STEP_2_SHEETS[] = {"res/csb/main.plist"};
constexpr const char* STEP_3_SHEETS[] = {"res/csb/cube.plist", "res/csb/cube_2.plist",
                                         "res/csb/fx.plist", "res/csb/bot.plist"};
constexpr const char* STEP_4_SHEETS[] = {"res/csb/popup.plist", "res/csb/item.plist",
                                         "res/cube_test.plist"};
constexpr const char* STEP_5_IMAGES[] = {
    "res/csb/BG9/9pat_pan_bg.png", "res/csb/BG9/9pat_pan_txtbox.png", "res/csb/BG9/bg_x2.0.jpg",
    "res/csb/BG9/col_0.png",       "res/csb/BG9/cover_col.png",       "res/csb/BG9/logo.png",
    "res/csb/BG9/pan_9.jpg",       "res/csb/BG9/tut_1.png",           "res/csb/BG9/tut_2.png",
    "res/csb/BG9/tut_3.png",
};
constexpr const char* STEP_6_SOUNDS[] = {
    "res/sound/turntable.mp3",    "res/sound/Block_Misplacing_Sound.mp3",
    "res/sound/block_pickup.mp3", "res/sound/blockchoose.mp3",
    "res/sound/btn_pause.mp3",    "res/sound/fire.mp3",
    "res/sound/flydice_sub.mp3",  "res/sound/flydice.mp3",
    "res/sound/highscore.mp3",    "res/sound/home.mp3",
    "res/sound/layer_in.mp3",     "res/sound/layer_out.mp3",
    "res/sound/lose.mp3",         "res/sound/restart.mp3",
    "res/sound/rocket.mp3",       "res/sound/SCRAPE_Hollow_Fade_In_Out_mono.mp3",
    "res/sound/sfx_1_minute.mp3", "res/sound/sfx_combo_1.mp3",
    "res/sound/sfx_combo_2.mp3",  "res/sound/sfx_combo_3.mp3",
    "res/sound/sfx_combo_4.mp3",  "res/sound/sfx_combo_5.mp3",
    "res/sound/sfx_combo_6.mp3",  "res/sound/time_count.mp3",
    "res/sound/rotate_out.mp3",   "res/sound/rotate_in.mp3",
    "res/sound/through_subs.mp3",
};

using Names = std::span<const char* const>;

// What one step does. The name lists are views of the static arrays above, and a list left out is
// empty, so runStep's loop over it does nothing.
struct LoadingStep {
    Names sheets = {};
    Names images = {};
    Names sounds = {};
    bool makesGameScreen = false;
};

// Indexed by k; steps 0 and 7, and every k past the table, do nothing.
constexpr LoadingStep LOADING_STEPS[] = {
    {},
    {.sheets = STEP_1_SHEETS},
    {.sheets = STEP_2_SHEETS},
    {.sheets = STEP_3_SHEETS},
    {.sheets = STEP_4_SHEETS},
    {.images = STEP_5_IMAGES},
    {.sounds = STEP_6_SOUNDS},
    {},
    {.makesGameScreen = true},
};

// A missing file is logged (the caches log their own failures) and the loading goes on.
void preloadSound(const char* path) {
    // An empty path means the file was not found, so the player is never asked to preload it.
    if (eng::FileUtils::shared().fullPathFor(path).empty()) {
        eng::logf("LoadingScene: the sound %s is missing", path);
        return;
    }
    eng::audioPlayer().preload(path);
}

// Logs the missing child together with its layout file, then returns null; callers have to test
// the result.
eng::Node* childNamed(eng::Node* parent, const char* name, const char* file) {
    eng::Node* child = parent->getChildByName(name);
    if (!child) {
        eng::logf("LoadingScene: %s lacks \"%s\"", file, name);
    }
    return child;
}

}  // namespace

bool LoadingScene::init() {
    if (!Scene::init()) {
        return false;
    }
    // Read before the popup is decided on: a stored consent lets update advance without asking
    // again.
    agreed = settings::read(settings::KEY_IS_AGREE);
    showLoadingLayout();
    progress = 0;
    if (!agreed) {
        showConsentPopup();
    }
    return true;
}

void LoadingScene::showLoadingLayout() {
    eng::Node* root = eng::loadLayout(LOADING_LAYOUT);
    if (!root) {
        return;
    }
    const eng::View& view = eng::Director::shared().view();
    const eng::Size visible = view.visibleSize();
    const eng::Vec2 origin = view.visibleOrigin();
    addChild(root);
    eng::layOut(root, visible);
    if (eng::Timeline* timeline = eng::loadTimeline(LOADING_LAYOUT)) {
        root->runAction(timeline);
        timeline->playFrames(0, timeline->data().lastFrame(), false);
    }

    // The background fills the visible height and keeps its shape.
    if (eng::Node* background = childNamed(root, "BG", LOADING_LAYOUT)) {
        background->setPosition(origin + eng::Vec2(visible.width / 2, visible.height / 2));
        // With the scale at 1, the content size set below is the size drawn inside the parent.
        background->setScale(1);
        const eng::Size own = background->contentSize();
        // Guards the division. As an example, a 600 by 1200 picture in a visible height of 1000
        // becomes 500 by 1000.
        if (own.height > 0) {
            background->setContentSize(
                eng::Size(visible.height * own.width / own.height, visible.height));
        }
    }

    if (eng::Node* holder = childNamed(root, "prg_loading_node", LOADING_LAYOUT)) {
        // The cast of a null child is null too, so a missing bar and a child of another type both
        // leave progressBar null, and loading runs without a bar.
        progressBar = dynamic_cast<eng::LoadingBar*>(childNamed(holder, "prg", LOADING_LAYOUT));
    }
    if (progressBar) {
        progressBar->setPercent(0);
    }
}

void LoadingScene::showConsentPopup() {
    eng::Node* popup = eng::loadLayout(CONSENT_LAYOUT);
    if (!popup) {
        return;
    }
    const eng::View& view = eng::Director::shared().view();
    const eng::Size visible = view.visibleSize();
    popup->setPosition(view.visibleOrigin() + eng::Vec2(visible.width / 2, visible.height / 2));
    // Order 1 puts the popup above the layout, which was added without an order.
    addChild(popup, 1);
    consentPopup = popup;

    eng::Node* holder = childNamed(popup, "Node_position", CONSENT_LAYOUT);
    if (!holder) {
        return;
    }
    // Finds a button under the holder and gives it the action. A missing button is logged by
    // childNamed, and one of another type is passed over silently; the others still get their
    // actions.
    auto attach = [holder](const char* name, std::function<void()> action) {
        auto* button = dynamic_cast<eng::Button*>(childNamed(holder, name, CONSENT_LAYOUT));
        if (button) {
            button->addClickListener([action = std::move(action)](eng::Button*) { action(); });
        }
    };
    attach("btn_terms_of_service", [] {
        eng::logLine("btn_tiaokuan");
        openAgreementPage(AGREEMENT_PAGE_TERMS_OF_SERVICE);
    });
    attach("btn_privacy_agreement", [] {
        eng::logLine("btn_yisi");
        openAgreementPage(AGREEMENT_PAGE_PRIVACY_POLICY);
    });
    attach("btn_agree", [this] {
        eng::logLine("btn_agree");
        agree();
    });
    // Ending takes the scene off at once: nothing may touch it afterwards.
    attach("btn_disagree", [] {
        eng::logLine("btn_disagree");
        eng::Director::shared().end();
    });
}

// Reached only from the popup's own button, so consentPopup is set here. The flag lets the next
// update advance at once, and the stored setting spares the question at the next init.
void LoadingScene::agree() {
    consentPopup->setVisible(false);
    agreed = true;
    settings::write(settings::KEY_IS_AGREE, true);
}

void LoadingScene::onEnter() {
    Scene::onEnter();
    routeKeysToRunningScene();
    // Until this delay has passed no update runs, so the progress stays at its start even when
    // consent is already stored.
    scheduleOnce(
        [this](float) {
            scheduleUpdate();
            loadAllAds();
        },
        START_DELAY, START_KEY);
}

bool LoadingScene::onKey(eng::Key key) {
    // After agree the popup is hidden but still there, so visibility is tested as well as the
    // pointer; otherwise keys could still work its buttons.
    const bool shown = consentPopup && consentPopup->isVisible();
    return consentFocus.onKey(shown ? consentPopup : nullptr, CONSENT_KEYS, key);
}

void LoadingScene::update(float dt) {
    if (!agreed) {
        return;
    }
    progress += dt * PROGRESS_RATE;
    // One long frame (a browser tab in the background) can carry the progress past several
    // steps: each of them runs, in order, so that no sheet is left unloaded for the session.
    const int step = int(progress * 100 / 10);
    // Each tenth of progress is one step. If step 2 ran last and a long frame brings progress to
    // 0.55, step is 5 and steps 3, 4 and 5 run in this frame.
    for (int k = lastStep + 1; k <= step; ++k) {
        runStep(k);
    }
    if (progressBar) {
        // Progress is not capped and goes on growing during the wait for the advertising library,
        // so the bar is held at 100 here.
        progressBar->setPercent(std::min(progress * 100, 100.0f));
    }
    if (progress < AD_SDK_QUESTION_PROGRESS) {
        return;
    }
    if (isAdSdkReady()) {
        handOver();
        return;
    }
    // Counts only frames past the question progress on which the library was not ready, so the
    // time spent loading before that does not use up the limit.
    adSdkWait += dt;
    if (adSdkWait >= AD_SDK_WAIT_LIMIT) {
        eng::logf(
            "LoadingScene: the advertising library was not ready after %g s; showing the "
            "game screen anyway",
            double(AD_SDK_WAIT_LIMIT));
        handOver();
    }
}

void LoadingScene::runStep(int k) {
    if (k == lastStep) {
        return;
    }
    // Set before the range test, so numbers past the table count as done and update does not go
    // through them again on the next frame.
    lastStep = k;
    if (k < 0 || k >= int(std::size(LOADING_STEPS))) {
        return;
    }
    const LoadingStep& step = LOADING_STEPS[k];
    for (const char* sheet : step.sheets) {
        eng::SpriteFrameCache::shared().addSpriteSheet(sheet);
    }
    for (const char* image : step.images) {
        // Called to fill the cache; the returned texture is not needed here.
        eng::TextureCache::shared().texture(image);
    }
    for (const char* sound : step.sounds) {
        preloadSound(sound);
    }
    // Each picture is made ready in the step that loaded it, so that the work is spread over
    // the bar's two seconds.
    game_screen_pictures::prepareLoaded();
    if (step.makesGameScreen) {
        // Makes the game screen during loading, so that handOver's later call finds it made.
        GameScene::getInstance();
    }
}

void LoadingScene::handOver() {
    // Without this, the conditions that led here would still hold on the next frame and update
    // would hand over again during the delay.
    unscheduleUpdate();
    scheduleOnce(
        [](float) {
            if (GameScene* game = GameScene::getInstance()) {
                eng::Director::shared().pushScene(game);
            } else {
                eng::logLine("LoadingScene: there is no game screen to show");
            }
        },
        HAND_OVER_DELAY, HAND_OVER_KEY);
}
