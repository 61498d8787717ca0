// The game screen's making: the one instance of the process, the set-up of its layout and the
// first state of the board, and the name search every layout lookup goes through.
#include "board/game_scene.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/find_node.h"
#include "shell/game_screen_pictures.h"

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
    if (!Scene::init()) {
        return false;
    }
    if (!layout_.load(this)) {
        return false;
    }
    initUI();
    preload();
    saveNotice_.attach(this);
    // Without the board's two anchors there is nothing to play on.
    if (!layout_.gameRoot() || !layout_.boardCenter()) {
        eng::logf("GameScene: %s lacks \"game_root\" or \"board_center\"",
                  ScreenLayout::MAIN_LAYOUT);
        return false;
    }

    for (int slot = 0; slot < TRAY_SLOTS; ++slot) {
        const std::string name = "preBlock" + std::to_string(slot);
        if (eng::Node* marker = findNode(layout_.root(), name)) {
            tray_.setMarkerPosition(slot, marker->worldPosition());
        } else {
            eng::logf("GameScene: the tray marker \"%s\" is missing", name.c_str());
        }
    }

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
