// The pause button and the settings popup it opens: the board is locked while the popup is open,
// which holds the voice and vibration switches, the restart button and the two agreement links.
#include <functional>
#include <string_view>

#include "board/game_scene.h"
#include "engine/core/log.h"
#include "engine/layout/lay_out.h"
#include "engine/layout/layout_loader.h"
#include "engine/layout/timeline.h"
#include "engine/scene/director.h"
#include "engine/scene/find_node.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/on_release.h"
#include "shell/agreement_pages.h"
#include "shell/sound_manager.h"

namespace {

constexpr const char* SETTINGS_LAYOUT = "res/csb/popup_set.csb";
constexpr const char* CLICK_SOUND = "res/sound/btn_pause.mp3";

// A popup without the button leaves that action out.
void wireButton(eng::Node* popup, std::string_view name, std::function<void()> action) {
    if (!eng::onRelease(popup, name, std::move(action))) {
        eng::logf("GameScene: the settings popup lacks the button \"%.*s\"", int(name.size()),
                  name.data());
    }
}

void showPicture(eng::Node* popup, std::string_view name, const char* frame) {
    if (auto* button = dynamic_cast<eng::Button*>(eng::findNode(popup, name))) {
        button->loadTextureNormal(frame);
    }
}

}  // namespace

void GameScene::initPauseButton() {
    pauseButton = findNode(this, "btn_pause");
    auto* button = dynamic_cast<eng::Button*>(pauseButton);
    if (!button) {
        eng::logLine("GameScene: the main layout lacks the button \"btn_pause\"");
        return;
    }
    button->addClickListener([this](eng::Button*) { pause(); });
}

void GameScene::initSettingsPopup() {
    eng::Node* popup = eng::loadLayout(SETTINGS_LAYOUT);
    if (!popup) {
        return;
    }
    eng::layOut(popup, eng::Director::shared().view().visibleSize());
    rootNode->addChild(popup);
    settingsPopup = popup;

    wireButton(popup, "btn_privacy_agreement", [] {
        eng::logLine("btn_privacy_agreement");
        openAgreementPage(AGREEMENT_PAGE_PRIVACY_POLICY);
    });
    wireButton(popup, "btn_terms_of_service", [] {
        eng::logLine("btn_terms_of_service");
        openAgreementPage(AGREEMENT_PAGE_TERMS_OF_SERVICE);
    });
    wireButton(popup, "btn_shake", [this] {
        eng::logLine("btn_shake");
        SoundManager& sound = SoundManager::getInstance();
        sound.setVibrateOff(!sound.isVibrateOff());
        showSwitchPictures();
        sound.playEffect(CLICK_SOUND);
        // Only turning vibration on gets through the gate: the player feels what it switched.
        sound.playVibrantion();
    });
    wireButton(popup, "btn_voice", [this] {
        eng::logLine("btn_voice");
        SoundManager& sound = SoundManager::getInstance();
        {
            // One switch, one write: a kill cannot leave the two voices apart.
            eng::KeyValueStore::Batch batch;
            sound.setEffectMute(!sound.isEffectMute());
            sound.setMusicMute(!sound.isMusicMute());
        }
        showSwitchPictures();
        // After the flip, so that muting is silent and unmuting is heard.
        sound.playEffect(CLICK_SOUND);
    });
    wireButton(popup, "btn_restart", [this] { onRestartButton(); });
    wireButton(popup, "btn_close", [this] {
        eng::logLine("btn_close");
        SoundManager& sound = SoundManager::getInstance();
        sound.playEffect(CLICK_SOUND);
        sound.playEffect("res/sound/layer_out.mp3");
        closeSettingsPopup();
        round_.setInputLocked(false);
    });
    showSwitchPictures();
}

void GameScene::showSwitchPictures() {
    const SoundManager& sound = SoundManager::getInstance();
    showPicture(settingsPopup, "btn_shake",
                sound.isVibrateOff() ? "btn_switch_shake_w.png" : "btn_switch_shake.png");
    showPicture(settingsPopup, "btn_voice",
                sound.isEffectMute() ? "btn_switch_voice_w.png" : "btn_switch_voice.png");
}

void GameScene::onRestartButton() {
    if (restartPending) {
        return;
    }
    restartPending = true;
    SoundManager::getInstance().playEffect(CLICK_SOUND);
    round_.setLoadSavedGame(false);
    restart();
    closeSettingsPopup();
}

void GameScene::resetSettingsTimeline() {
    if (!settingsPopup) {
        return;
    }
    // By its tag, since a cleanup may already have taken the last entry's timeline.
    settingsPopup->stopActionByTag(SETTINGS_TIMELINE_TAG);
    settingsTimeline = eng::loadTimeline(SETTINGS_LAYOUT);
    if (!settingsTimeline) {
        return;
    }
    settingsTimeline->setTag(SETTINGS_TIMELINE_TAG);
    settingsPopup->runAction(settingsTimeline);
    settingsTimeline->showFrame(0);
    settingsTimeline->setAnimationEndCallback("out", [this] {
        settingsPopup->setVisible(false);
        restartPending = false;
    });
}

void GameScene::closeSettingsPopup() {
    if (settingsTimeline) {
        settingsTimeline->play("out", false);
        return;
    }
    // Without its animation the popup closes at once.
    if (settingsPopup) {
        settingsPopup->setVisible(false);
    }
    restartPending = false;
}

void GameScene::pause() {
    if (round_.state() != STATE_PLAYING || round_.inputLocked() || !settingsPopup) {
        return;
    }
    SoundManager& sound = SoundManager::getInstance();
    sound.playEffect(CLICK_SOUND);
    if (eng::Node* panel = findNode(settingsPopup, "9pat_popup_1")) {
        panel->setVisible(true);
    }
    settingsPopup->setVisible(true);
    round_.setInputLocked(true);
    if (settingsTimeline) {
        settingsTimeline->play("in", false);
    }
    sound.playEffect("res/sound/layer_in.mp3");
}
