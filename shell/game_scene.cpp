// The game screen's composition root: its making and widgets, its popups and keys, and the
// coin and rotate entry points, each a short call into the part that carries it out.
#include "shell/game_scene.h"

#include <string>

#include "board/exit_animations.h"
#include "engine/scene/find_node.h"
#include "platform/host_bridge.h"
#include "platform/sound_manager.h"
#include "shell/game_screen_pictures.h"

// The game screen's making: the one instance of the process, the set-up of its layout and the
// first state of the board, and the name search every layout lookup goes through.
GameScene* GameScene::getInstance() {
    // The extra reference keeps the scene alive when it leaves the screen, for good.
    static GameScene* instance = [] {
        GameScene* scene = create();
        if (scene) {
            scene->retain();
        }
        return scene;
    }();
    return instance;
}

GameScene* GameScene::create() {
    return eng::createObject<GameScene>();
}

bool GameScene::init() {
    if (!Scene::init() || !layout_.load(this)) {
        return false;
    }
    initUI();
    preload();
    saveNotice_.attach(this);
    if (!layout_.holdsTheBoard()) {
        return false;
    }
    tray_.findMarkers(layout_.root());
    installTouchHandlers();
    initGame();
    game_screen_pictures::prepareAll();
    return true;
}

void GameScene::initGame() {
    board_.setUp(8, 108, 0);
    computeBoardGeometry(layout_.boardCenter()->worldPosition());
    tray_.setScales(0.4f, 1.0f, 1.0f);
    restart();
}

eng::Node* GameScene::findNode(eng::Node* root, std::string_view name) {
    return eng::findNode(root, name);
}

// The game screen's widgets: built once with the scene (the board's root and centre, the score
// labels, the rotate panel, the result and settings popups, the three feedback animations, the
// pause button and the cells' exit animations) and readied again on every entry of the screen.
void GameScene::initUI() {
    layout_.placeGameRoot(layout_.root());
    scoreTicker_.attach(layout_.root());
    initRotateUI();
    resultPopup_.build(
        layout_.root(), [this] { startNewRound(); }, [this] { share(scoring_.highScore()); });

    layout_.startTimeline();
    layout_.placeGameRoot(this);

    scorePopups_.build(this);

    layout_.findBoardCenter();
    tutorial_.attach(layout_.root());
    settingsPopup_.attachPauseButton(this, [this] { pause(); });
    settingsPopup_.build(
        layout_.root(), [this] { startNewRound(); }, [this] { round_.setInputLocked(false); });
}

void GameScene::resetUI() {
    layout_.reset();
    scorePopups_.reset();
    settingsPopup_.resetTimeline();
}

void GameScene::preload() {
    registerExitAnimations();
}

// The game screen's popups seen together: the list the keys, the runner and the bot read, the
// pause that opens the settings, and the name check asked on entering.
GameScene::Popups GameScene::popupsOf(const GameScene* scene) {
    auto node = [scene](auto GameScene::*part) { return scene ? (scene->*part).node() : nullptr; };
    return {{
        {"name", node(&GameScene::namePopup_), &NAME_CHECK_KEYS, 3},
        {"settings", node(&GameScene::settingsPopup_), &SETTINGS_KEYS, 1},
        {"result", node(&GameScene::resultPopup_), &RESULT_KEYS, 2},
        {"newRecord", node(&GameScene::newRecordPopup_), &NEW_RECORD_KEYS, 4},
    }};
}

eng::Node* GameScene::popup(std::string_view name) const {
    for (const ScreenPopup& popup : popupsOf(this)) {
        if (popup.name == name) {
            return popup.node;
        }
    }
    return nullptr;
}

void GameScene::pause() {
    if (round_.state() != STATE_PLAYING || round_.inputLocked() || !settingsPopup_.node()) {
        return;
    }
    settingsPopup_.open();
    round_.setInputLocked(true);
}

void GameScene::showVirify() {
    namePopup_.show(this);
}

// The coin balance on screen, in the main layout's "lb_ro", and the screen's calls that change it.
void GameScene::updateCoinText() {
    coins_.show(layout_.root());
}

void GameScene::loadCoins() {
    coins_.load();
}

void GameScene::subCoin(int amount) {
    coins_.spend(amount);
    updateCoinText();
}

// The game screen's rotate entry points: the buttons' handler, the offer's hand, and the mode's
// steps, which the rotate parts carry out.
static_assert(RotateMode::SLOTS == GameScene::TRAY_SLOTS);

void GameScene::initRotateUI() {
    rotatePanel_.build(layout_.root(), [this](const char* button) { onRotateButton(button); });
}

void GameScene::onRotateButton(const std::string& button) {
    rotateButtons_.press(button, layout_.gameRoot());
}

void GameScene::autoUseRotate() {
    rotateOffer_.offer(tray_.markerPosition(0), rotatePanel_.panel());
}

void GameScene::removeRotateHand() {
    rotateOffer_.remove();
}

RotateAssist::Hooks GameScene::rotateHooks() {
    return {
        .play = [](const char* sound) { SoundManager::getInstance().playEffect(sound); },
        .charge = [this](int amount) { subCoin(amount); },
        .checkGameOver = [this] { checkGameOver(); },
        .homeOf = [this](int slot, const Block* piece) { return trayPositionFor(slot, piece); },
        .pieceReplaced = [this](Block* old, Block* fresh) { keys_.pieceReplaced(old, fresh); },
        .liftHeldPiece = [this] { popUpPressingBlock(); },
    };
}

void GameScene::enterRotateMode() {
    rotateAssist_.enter();
}

bool GameScene::isTrayTurned() const {
    return rotateMode_.isTrayTurned(tray_.pieces());
}

void GameScene::rotateBlock(int slot) {
    rotateAssist_.rotate(slot);
}

void GameScene::exitRotateMode() {
    rotateAssist_.exit();
}

void GameScene::cancelRotateMode() {
    rotateAssist_.cancel(layout_.gameRoot());
}

// The keyboard: the open popup's keys, or the board's.
bool GameScene::onKey(eng::Key key) {
    return keys_.onKey(*this, key);
}

bool GameScene::onUnclaimedText(std::string_view text) {
    return keys_.onUnclaimedText(*this, text);
}
