// The game screen's making: the one instance of the process, the set-up of its layout and the
// first state of the board, and the name search every layout lookup goes through.
#include "board/game_scene.h"

#include <string>

#include "board/board_picture.h"
#include "engine/core/log.h"
#include "engine/layout/lay_out.h"
#include "engine/layout/layout_loader.h"
#include "engine/layout/timeline.h"
#include "engine/scene/director.h"
#include "engine/scene/find_node.h"
#include "shell/game_screen_pictures.h"

namespace {

constexpr const char* MAIN_LAYOUT = "res/csb/MainScene.csb";
// Screens taller than this (height over width) move the head of the layout down.
constexpr float TALL_SCREEN_RATIO = 1.8888888f;
constexpr float TALL_SCREEN_HEAD_SHIFT = 75;

}  // namespace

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
    const eng::Size visible = eng::Director::shared().view().visibleSize();

    rootNode = eng::loadLayout(MAIN_LAYOUT);
    if (!rootNode) {
        eng::logf("GameScene: the main layout %s could not be loaded", MAIN_LAYOUT);
        return false;
    }
    addChild(rootNode);
    if (eng::Timeline* timeline = eng::loadTimeline(MAIN_LAYOUT)) {
        rootNode->runAction(timeline);
        timeline->playFrames(60, 60, false);
    }
    eng::layOut(rootNode, visible);
    if (visible.width > 0 && visible.height / visible.width > TALL_SCREEN_RATIO) {
        if (eng::Node* head = findNode(rootNode, "Node_head")) {
            head->setPositionY(head->position().y - TALL_SCREEN_HEAD_SHIFT);
        }
    }

    // The board picture's slots lie under the cells: 8 a side, a cell's 108 units apart.
    cutBoardPicture(findNode(rootNode, "board_frame"), 8, 108);
    initUI();
    preload();
    saveNotice.attach(this);
    // Without the board's two anchors there is nothing to play on.
    if (!gameRoot || !boardCenter) {
        eng::logf("GameScene: %s lacks \"game_root\" or \"board_center\"", MAIN_LAYOUT);
        return false;
    }

    for (int slot = 0; slot < TRAY_SLOTS; ++slot) {
        const std::string name = "preBlock" + std::to_string(slot);
        if (eng::Node* marker = findNode(rootNode, name)) {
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
    computeBoardGeometry(boardCenter->worldPosition());
    tray_.setScales(0.4f, 1.0f, 1.0f);
    restart();
}

eng::Node* GameScene::findNode(eng::Node* root, std::string_view name) {
    return eng::findNode(root, name);
}
