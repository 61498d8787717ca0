#include "shell/loading_scene.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "shell/game_scene.h"
#include "engine/files/json_document.h"
#include "engine/input/input_feed.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/loading_bar.h"
#include "tests/shell/startup/startup_fixture.h"

namespace startup_testing {
namespace {

const std::vector<std::string> SOUNDS = {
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

// The sheets and images by the step that loads them.
const std::map<int, std::vector<std::string>> SHEETS_BY_STEP = {
    {1, {"res/csb/popup.plist"}},
    {2, {"res/csb/main.plist"}},
    {3, {"res/csb/cube.plist", "res/csb/cube_2.plist", "res/csb/fx.plist", "res/csb/bot.plist"}},
    {4, {"res/csb/item.plist", "res/cube_test.plist"}},
};
const std::vector<std::string> STEP_5_IMAGES = {
    "res/csb/BG9/9pat_pan_bg.png", "res/csb/BG9/9pat_pan_txtbox.png", "res/csb/BG9/bg_x2.0.jpg",
    "res/csb/BG9/col_0.png",       "res/csb/BG9/cover_col.png",       "res/csb/BG9/logo.png",
    "res/csb/BG9/pan_9.jpg",       "res/csb/BG9/tut_1.png",           "res/csb/BG9/tut_2.png",
    "res/csb/BG9/tut_3.png",
};

class LoadingSceneTest : public StartupTest {
  protected:
    float percent() const { return loading()->progressBar->percent(); }

    // Runs frames until the first update of the scene has run, the frame after the start
    // callback asked for advertisements.
    void runToFirstUpdate() {
        for (int i = 0; i < 60 && adsLoaded == 0; ++i) {
            runFrames(1);
        }
        ASSERT_EQ(adsLoaded, 1);
        runFrames(1);
    }

    // Frames until the game screen is on screen, at most `limit` seconds; the seconds it took.
    float secondsUntilGameScreen(float limit) {
        int frames = 0;
        while (!dynamic_cast<GameScene*>(eng::Director::shared().runningScene()) &&
               frames < int(limit * 60)) {
            runFrames(1);
            ++frames;
        }
        return frames * FRAME;
    }

    // The first frame name of a sheet of the project's resources.
    static std::string someFrameOf(const std::string& sheet) {
        rapidjson::Document document;
        std::string path = eng::FileUtils::shared().fullPathFor(sheet);
        if (!eng::readJsonFile(path, document)) {
            return "(no sheet " + sheet + ")";
        }
        const rapidjson::Value* frames = eng::findMember(document, "frames");
        if (!frames || !frames->IsObject() || frames->MemberCount() == 0) {
            return "(no frames in " + sheet + ")";
        }
        return frames->MemberBegin()->name.GetString();
    }

    bool imageLoaded(const std::string& name) const {
        std::string path = eng::FileUtils::shared().fullPathFor(name);
        return std::find(loadedImages.begin(), loadedImages.end(), path) != loadedImages.end();
    }
};

TEST_F(LoadingSceneTest, ConsentPopupHoldsTheLoadingButAdvertisementsStillLoad) {
    ASSERT_TRUE(launch());
    ASSERT_NE(loading(), nullptr);
    for (const char* button :
         {"btn_terms_of_service", "btn_privacy_agreement", "btn_agree", "btn_disagree"}) {
        EXPECT_NE(findVisible(button), nullptr) << button;
    }

    runSeconds(0.15f);
    EXPECT_EQ(adsLoaded, 0) << "asked before the start callback";
    runSeconds(0.1f);
    EXPECT_EQ(adsLoaded, 1);

    runSeconds(3);
    EXPECT_EQ(adsLoaded, 1);
    EXPECT_EQ(loading()->progress, 0);
    EXPECT_EQ(percent(), 0);
    EXPECT_EQ(loading()->lastStep, -1);
    EXPECT_TRUE(sounds->preloads().empty());
    EXPECT_FALSE(eng::SpriteFrameCache::shared().contains(someFrameOf("res/csb/popup.plist")));
    EXPECT_EQ(adReadyQuestions, 0);
    EXPECT_FALSE(eng::KeyValueStore::shared().has("isAgree"));
}

TEST_F(LoadingSceneTest, AcceptingHidesThePopupStoresConsentAndFillsFromTheNextFrame) {
    ASSERT_TRUE(launch());
    runSeconds(1);
    eng::Node* popup = loading()->consentPopup;
    ASSERT_NE(popup, nullptr);

    tap("btn_agree");
    EXPECT_TRUE(log.contains("btn_agree"));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(popup->parent(), loading()) << "the popup stays in the tree";
    eng::KeyValueStore::shared().reload();
    EXPECT_TRUE(eng::KeyValueStore::shared().getBool("isAgree", false))
        << "the consent must be in the store's file at once";
    EXPECT_EQ(loading()->progress, 0);
    EXPECT_EQ(percent(), 0);

    runFrames(1);
    EXPECT_FLOAT_EQ(loading()->progress, FRAME * LoadingScene::PROGRESS_RATE);
    EXPECT_FLOAT_EQ(percent(), FRAME * LoadingScene::PROGRESS_RATE * 100);
}

TEST_F(LoadingSceneTest, ConsentGivenEarlierShowsNoPopupAndLoadsAfterTheStartCallback) {
    eng::KeyValueStore::shared().setBool("isAgree", true);
    ASSERT_TRUE(launch());
    EXPECT_EQ(loading()->consentPopup, nullptr);
    EXPECT_EQ(findVisible("btn_agree"), nullptr);

    for (int i = 0; i < 60 && adsLoaded == 0; ++i) {
        runFrames(1);
        EXPECT_EQ(loading()->progress, 0) << "frame " << i;
    }
    ASSERT_EQ(adsLoaded, 1);
    EXPECT_EQ(loading()->progress, 0) << "the update starts on the frame after the callback";
    runFrames(1);
    EXPECT_FLOAT_EQ(loading()->progress, FRAME * LoadingScene::PROGRESS_RATE);
}

// Step k runs 0.2 k s after the loading starts, once; each loads what its row names, and
// nothing loads before its step.
TEST_F(LoadingSceneTest, StepsRunOnceEachAsTheBarFills) {
    eng::KeyValueStore::shared().setBool("isAgree", true);
    ASSERT_TRUE(launch());
    runToFirstUpdate();

    auto& frames = eng::SpriteFrameCache::shared();
    auto expectLoadsUpTo = [&](int step) {
        for (const auto& [sheetStep, sheets] : SHEETS_BY_STEP) {
            for (const std::string& sheet : sheets) {
                EXPECT_EQ(frames.contains(someFrameOf(sheet)), sheetStep <= step)
                    << sheet << " at step " << step;
            }
        }
        // Images that no layout of the loading scene shows.
        for (const char* image : {"res/csb/BG9/tut_1.png", "res/csb/BG9/9pat_pan_txtbox.png"}) {
            EXPECT_EQ(imageLoaded(image), step >= 5) << image << " at step " << step;
        }
        EXPECT_EQ(sounds->preloads().size(), step >= 6 ? SOUNDS.size() : 0u) << "at step " << step;
    };

    // Frame 0 is the first update, which grew the progress by 1/120.
    std::vector<int> stepsSeen = {loading()->lastStep};
    std::map<int, int> firstFrameOfStep = {{loading()->lastStep, 0}};
    expectLoadsUpTo(loading()->lastStep);
    for (int frame = 1; frame <= 120 && loading()->lastStep < 7; ++frame) {
        runFrames(1);
        const int step = loading()->lastStep;
        if (step != stepsSeen.back()) {
            stepsSeen.push_back(step);
            firstFrameOfStep[step] = frame;
            expectLoadsUpTo(step);
        }
    }
    // Before step 8 makes the game screen, which loads files of its own.
    EXPECT_FALSE(log.contains("not found")) << "every file the loading names is shipped";
    EXPECT_FALSE(log.contains("is missing"));
    runSeconds(0.25f);
    stepsSeen.push_back(loading()->lastStep);

    EXPECT_EQ(stepsSeen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    for (const auto& [step, frame] : firstFrameOfStep) {
        if (step > 0) {
            // The progress passes k / 10 after 12 k updates; rounding may move it by a frame.
            EXPECT_NEAR(frame, 12 * step - 1, 1) << "step " << step;
        }
    }
    for (const std::string& image : STEP_5_IMAGES) {
        EXPECT_TRUE(imageLoaded(image)) << image;
    }
    EXPECT_EQ(sounds->preloads(), SOUNDS);
}

// A browser tab put in the background comes back with one frame of a quarter second or more:
// the steps it carries the bar over still run, in order, and none is lost for the session.
TEST_F(LoadingSceneTest, ALongFrameRunsEveryStepItCarriesTheBarOver) {
    eng::KeyValueStore::shared().setBool("isAgree", true);
    ASSERT_TRUE(launch());
    runToFirstUpdate();
    while (loading()->lastStep < 2) {
        runFrames(1);
    }
    ASSERT_EQ(loading()->lastStep, 2);
    ASSERT_TRUE(sounds->preloads().empty());

    // 0.2 s per step: one frame of 0.9 s carries the bar from step 2 to step 6.
    eng::Director::shared().frame(0.9f);
    EXPECT_EQ(loading()->lastStep, 6);
    auto& frames = eng::SpriteFrameCache::shared();
    for (int step : {3, 4}) {
        for (const std::string& sheet : SHEETS_BY_STEP.at(step)) {
            EXPECT_TRUE(frames.contains(someFrameOf(sheet))) << sheet << " of step " << step;
        }
    }
    EXPECT_TRUE(frames.contains("cube_3.png"));
    for (const std::string& image : STEP_5_IMAGES) {
        EXPECT_TRUE(imageLoaded(image)) << image;
    }
    EXPECT_EQ(sounds->preloads(), SOUNDS);
}

TEST_F(LoadingSceneTest, MissingFilesAreLoggedAndTheLoadingGoesOn) {
    eng::testing::TempDirectory empty;
    eng::FileUtils::shared().setResourceRoot(empty.path());
    eng::KeyValueStore::shared().setBool("isAgree", true);
    ASSERT_TRUE(launch());
    ASSERT_NE(loading(), nullptr);
    EXPECT_EQ(loading()->progressBar, nullptr);
    runToFirstUpdate();

    // Up to step 7: step 8 would make the game screen, which needs the real resources.
    runSeconds(1.5f);
    EXPECT_EQ(loading()->lastStep, 7);
    EXPECT_TRUE(log.contains("SpriteFrameCache: sprite sheet 'res/csb/popup.plist' not found"));
    EXPECT_TRUE(log.contains("SpriteFrameCache: sprite sheet 'res/cube_test.plist' not found"));
    for (const std::string& image : STEP_5_IMAGES) {
        EXPECT_TRUE(log.contains("TextureCache: image '" + image + "' not found")) << image;
    }
    for (const std::string& sound : SOUNDS) {
        EXPECT_TRUE(log.contains("LoadingScene: the sound " + sound + " is missing")) << sound;
    }
    EXPECT_TRUE(sounds->preloads().empty());
}

TEST_F(LoadingSceneTest, BarNeverShowsMoreThanFullWhileWaitingForTheHost) {
    eng::KeyValueStore::shared().setBool("isAgree", true);
    ASSERT_TRUE(launch());
    runToFirstUpdate();

    float highest = 0;
    int framesAsking = 0;
    for (int i = 0; i < 5 * 60; ++i) {
        runFrames(1);
        highest = std::max(highest, percent());
        framesAsking += loading()->progress >= LoadingScene::AD_SDK_QUESTION_PROGRESS;
    }
    EXPECT_EQ(highest, 100);
    EXPECT_EQ(percent(), 100);
    EXPECT_GT(loading()->progress, 2.5f);
    EXPECT_EQ(adReadyQuestions, framesAsking) << "asked once a frame from 110 % on";
    EXPECT_NE(loading(), nullptr) << "still waiting";
}

// The game screen is pushed 0.1 s after the host first reports ready, or after the bounded wait
// for a host that never does; the loading scene stays below it.
TEST_F(LoadingSceneTest, HandOverWaitsForTheHostWithinTheBound) {
    // The first question comes 2.2 s after the loading starts.
    const struct {
        const char* name;
        float readyAfter;  // seconds after the loading starts; negative: never
        float handOverAt;
    } cases[] = {
        {"ready from the start", 0, 2.2f + 0.1f},
        {"ready later", 4, 4 + 0.1f},
        {"never ready", -1, 2.2f + LoadingScene::AD_SDK_WAIT_LIMIT + 0.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetEngine();
        eng::KeyValueStore::shared().setBool("isAgree", true);
        ASSERT_TRUE(launch());
        runToFirstUpdate();

        adReady = c.readyAfter == 0;
        float elapsed = 0;
        if (c.readyAfter > 0) {
            runSeconds(c.readyAfter);
            elapsed = c.readyAfter;
            adReady = true;
        }
        // A few frames' slack either way for the frames around each moment.
        const float slack = 4 * FRAME;
        float more = secondsUntilGameScreen(c.handOverAt - elapsed + 1);
        EXPECT_NEAR(elapsed + more, c.handOverAt, slack);
        ASSERT_NE(dynamic_cast<GameScene*>(eng::Director::shared().runningScene()), nullptr);
        EXPECT_EQ(eng::Director::shared().sceneStackSize(), 2u);
        EXPECT_EQ(log.contains("showing the game screen anyway"), c.readyAfter < 0);

        const int questions = adReadyQuestions;
        runSeconds(1);
        EXPECT_EQ(adReadyQuestions, questions) << "the host is asked no more";
    }
}

TEST_F(LoadingSceneTest, DecliningEndsTheAppAndAsksAgainNextLaunch) {
    ASSERT_TRUE(launch());
    runSeconds(0.5f);
    tap("btn_disagree");
    EXPECT_TRUE(log.contains("btn_disagree"));
    EXPECT_TRUE(eng::Director::shared().hasEnded());
    EXPECT_EQ(eng::Director::shared().runningScene(), nullptr);
    runFrames(5);

    // The next launch, with the same store.
    app.reset();
    eng::Director::shared().reset();
    eng::Director::shared().view().setFrameSize(eng::Size(1080, 1920));
    eng::KeyValueStore::shared().reload();
    EXPECT_FALSE(eng::KeyValueStore::shared().has("isAgree"));
    ASSERT_TRUE(launch());
    EXPECT_NE(findVisible("btn_agree"), nullptr);
}

// Escape never refuses (that would quit the game). Tab walks the buttons from "agree", the
// main one, and Enter presses the one in focus.
TEST_F(LoadingSceneTest, KeysWalkTheConsentButtonsAndEscapeNeverRefuses) {
    ASSERT_TRUE(launch());
    runSeconds(0.5f);
    eng::InputFeed& feed = eng::InputFeed::shared();
    EXPECT_TRUE(feed.keyPressed(eng::KEY_ESCAPE));
    EXPECT_FALSE(eng::Director::shared().hasEnded());
    EXPECT_FALSE(log.contains("btn_disagree"));

    const struct {
        eng::Key key;
        const char* pressed;
    } walk[] = {
        {eng::KEY_TAB, nullptr},                                    // "disagree"
        {eng::KEY_TAB, nullptr},                                    // the terms
        {eng::KEY_ENTER, "btn_tiaokuan"}, {eng::KEY_TAB, nullptr},  // the privacy policy
        {eng::KEY_SPACE, "btn_yisi"},     {eng::KEY_TAB, nullptr},  // round to "agree"
    };
    for (const auto& step : walk) {
        EXPECT_TRUE(feed.keyPressed(step.key));
        if (step.pressed) {
            EXPECT_TRUE(log.contains(step.pressed)) << step.pressed;
        }
    }
    EXPECT_TRUE(loading()->consentPopup->isVisible());
    EXPECT_TRUE(feed.keyPressed(eng::KEY_ENTER));
    EXPECT_TRUE(log.contains("btn_agree"));
    EXPECT_FALSE(loading()->consentPopup->isVisible());
    EXPECT_FALSE(eng::Director::shared().hasEnded());
    EXPECT_FALSE(feed.keyPressed(eng::KEY_ENTER)) << "no key acts once the popup is gone";
}

// The links open the configured pages, which ship with the resources, and leave the popup open.
TEST_F(LoadingSceneTest, AgreementLinksOpenTheirPages) {
    const struct {
        const char* button;
        const char* logLine;
        const char* page;
    } cases[] = {
        {"btn_terms_of_service", "btn_tiaokuan", "user_agreement.html"},
        {"btn_privacy_agreement", "btn_yisi", "privacy_policy.html"},
    };
    ASSERT_TRUE(launch());
    runSeconds(0.5f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        openedAddresses.clear();
        tap(c.button);
        EXPECT_TRUE(log.contains(c.logLine));
        ASSERT_EQ(openedAddresses.size(), 1u);
        const std::string& address = openedAddresses[0];
        EXPECT_TRUE(address.ends_with(c.page)) << address;
        EXPECT_TRUE(address.starts_with("file:///")) << address;
        EXPECT_TRUE(eng::FileUtils::shared().exists(address.substr(std::string("file://").size())))
            << address;
        EXPECT_TRUE(loading()->consentPopup->isVisible());
        EXPECT_FALSE(loading()->agreed);
    }
}

}  // namespace
}  // namespace startup_testing
