/*
 * Runs the settings popup: its switches, its restart and close buttons, and the pause button's
 * click. build() comes first and makes the popup once; resetTimeline() then gives it a fresh
 * animation for each entry, and open() and close() play that animation's "in" and "out". The
 * switches keep no state here: they flip SoundManager's settings and redraw their pictures from
 * them. restartPending_ spans the time from a restart press until the popup has gone.
 */
#include "shell/settings_popup.h"

#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/layout/lay_out.h"
#include "engine/layout/layout_loader.h"
#include "engine/layout/timeline.h"
#include "engine/scene/director.h"
#include "engine/scene/find_node.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/on_release.h"
#include "platform/sound_manager.h"
#include "shell/agreement_pages.h"

namespace {

constexpr const char* SETTINGS_LAYOUT = "res/csb/popup_set.csb";
constexpr const char* CLICK_SOUND = "res/sound/btn_pause.mp3";
// A cleanup may already have taken the last entry's timeline; its tag finds it.
constexpr int SETTINGS_TIMELINE_TAG = 6303;

// A popup without the button leaves that action out.
void wireButton(eng::Node* popup, std::string_view name, std::function<void()> action) {
    if (!eng::onRelease(popup, name, std::move(action))) {
        eng::logf("GameScene: the settings popup lacks the button \"%.*s\"", int(name.size()),
                  name.data());
    }
}

// Looks the button up on each call; one that is missing is passed over without a log line.
void showPicture(eng::Node* popup, std::string_view name, const char* frame) {
    if (auto* button = dynamic_cast<eng::Button*>(eng::findNode(popup, name))) {
        button->loadTextureNormal(frame);
    }
}

}  // namespace

void SettingsPopup::attachPauseButton(eng::Node* scene, std::function<void()> onPause) {
    // Kept even when the node turns out not to be a button; only the listener is left out then.
    pauseButton_ = eng::findNode(scene, "btn_pause");
    auto* button = dynamic_cast<eng::Button*>(pauseButton_);
    if (!button) {
        eng::logLine("GameScene: the main layout lacks the button \"btn_pause\"");
        return;
    }
    button->addClickListener([onPause = std::move(onPause)](eng::Button*) { onPause(); });
}

void SettingsPopup::build(eng::Node* root, std::function<void()> onRestart,
                          std::function<void()> onClose) {
    eng::Node* popup = eng::loadLayout(SETTINGS_LAYOUT);
    if (!popup) {
        return;
    }
    eng::layOut(popup, eng::Director::shared().view().visibleSize());
    root->addChild(popup);
    popup_ = popup;
    // Stored before any button is wired, since pressRestart() reads it when the button is
    // released.
    onRestart_ = std::move(onRestart);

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
        // Redrawn after the flip, because the pictures are read back from the sound manager.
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
    wireButton(popup, "btn_restart", [this] { pressRestart(); });
    onClose_ = std::move(onClose);
    wireButton(popup, "btn_close", [this] {
        eng::logLine("btn_close");
        SoundManager& sound = SoundManager::getInstance();
        sound.playEffect(CLICK_SOUND);
        sound.playEffect("res/sound/layer_out.mp3");
        // close() only starts the "out" animation when there is one, so onClose_ runs while the
        // popup is still leaving the screen.
        close();
        onClose_();
    });
    showSwitchPictures();
}

// Effects and music are switched by one button, so its picture is chosen from the effect mute
// alone.
void SettingsPopup::showSwitchPictures() {
    const SoundManager& sound = SoundManager::getInstance();
    showPicture(popup_, "btn_shake",
                sound.isVibrateOff() ? "btn_switch_shake_w.png" : "btn_switch_shake.png");
    showPicture(popup_, "btn_voice",
                sound.isEffectMute() ? "btn_switch_voice_w.png" : "btn_switch_voice.png");
}

void SettingsPopup::pressRestart() {
    // The popup stays visible during "out", so its button can be pressed again; the flag lets one
    // restart through per closing.
    if (restartPending_) {
        return;
    }
    // Set before the callback runs, so that a press arriving from within it is ignored too.
    restartPending_ = true;
    SoundManager::getInstance().playEffect(CLICK_SOUND);
    if (onRestart_) {
        onRestart_();
    }
    close();
}

void SettingsPopup::resetTimeline() {
    if (!popup_) {
        return;
    }
    // Stopped by tag, not through timeline_, which may no longer point at a live action. Without
    // the stop, two timelines would move the same nodes.
    popup_->stopActionByTag(SETTINGS_TIMELINE_TAG);
    timeline_ = eng::loadTimeline(SETTINGS_LAYOUT);
    // A null timeline_ is a valid state: open() and close() then show and hide the popup without
    // animation.
    if (!timeline_) {
        return;
    }
    timeline_->setTag(SETTINGS_TIMELINE_TAG);
    popup_->runAction(timeline_);
    timeline_->showFrame(0);
    // The popup is hidden only when "out" has ended, so that the animation is seen. The callback
    // belongs to this timeline and has to be set again on each new one.
    timeline_->setAnimationEndCallback("out", [this] {
        popup_->setVisible(false);
        restartPending_ = false;
    });
}

// Has two ways to finish: with a timeline the end callback hides the popup and clears
// restartPending_ later; without one both happen here at once.
void SettingsPopup::close() {
    if (timeline_) {
        timeline_->play("out", false);
        return;
    }
    // Without its animation the popup closes at once.
    if (popup_) {
        popup_->setVisible(false);
    }
    restartPending_ = false;
}

// Needs the popup from build(). It is made visible before "in" starts, since the end of the last
// "out" left it hidden.
void SettingsPopup::open() {
    SoundManager& sound = SoundManager::getInstance();
    sound.playEffect(CLICK_SOUND);
    if (eng::Node* panel = eng::findNode(popup_, "9pat_popup_1")) {
        panel->setVisible(true);
    }
    popup_->setVisible(true);
    if (timeline_) {
        timeline_->play("in", false);
    }
    sound.playEffect("res/sound/layer_in.mp3");
}
