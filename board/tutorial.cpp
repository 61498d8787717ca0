// The guided first round: three fixed boards, each with one piece, one target cell, a blinking
// outline on the target and a hand that points the way; finishing it deals the first real tray.
#include "board/game_scene.h"
#include "board/timer_keys.h"
#include "board/tutorial_steps.h"
#include "engine/actions/action_factories.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/scene/sprite.h"
#include "persistence/settings_keys.h"
#include "pieces/block.h"
#include "pieces/block_factory.h"
#include "pieces/u_block.h"
#include "platform/host_bridge.h"

namespace {

// Everything a step builds stays hidden this long, while the previous step's cells fall away.
constexpr float STEP_APPEAR_DELAY = 1.0f;
constexpr float STEP_CELL_SCALE = 0.9f;
constexpr float TARGET_CELL_DISTANCE = 120;
constexpr float TARGET_SCALE = 0.9f;
constexpr float TARGET_FADE_TIME = 0.8f;
constexpr float HAND_SCALE = 1.5f;
constexpr eng::Vec2 HAND_ANCHOR{0.1f, 0.9f};
constexpr int HAND_DRAWING_ORDER = 15000;
constexpr float HAND_TURN = 15;

void appearLater(eng::Node* node) {
    node->setVisible(false);
    node->runAction(eng::sequence({eng::delay(STEP_APPEAR_DELAY), eng::show()}));
}

}  // namespace

void GameScene::changeState(GameState state) {
    round_.setState(state);
    tutorialCaption.showStep(state, STEP_APPEAR_DELAY);
    if (gameRoot) {
        for (int tag : {TUTORIAL_TARGET_TAG, TUTORIAL_HAND_TAG}) {
            if (eng::Node* node = gameRoot->getChildByTag(tag)) {
                node->removeFromParent();
            }
        }
    }
    if (state == STATE_PLAYING) {
        if (!round_.isTutorialFinished()) {
            round_.setTutorialFinished(true);
            settings::write(settings::KEY_IS_TUTORIAL_FINISHED, true);
            showBanner();
        }
        flushPreBlocks(false, false);
        return;
    }
    buildTutorialStep(state);
}

void GameScene::buildTutorialStep(GameState state) {
    const TutorialStep* step = tutorialStepFor(state);
    if (!step) {
        return;
    }
    for (int r = 0; r < board_.size(); ++r) {
        for (int c = 0; c < board_.size(); ++c) {
            const int colorNumber = step->board[std::size_t(r)][c] - '0';
            if (colorNumber <= 0) {
                continue;
            }
            if (UBlock* left = board_.cell(r, c)) {
                left->removeFromParent();
            }
            UBlock* cell = UBlock::create();
            cell->initWithColor(colorNumber);
            cell->setScale(STEP_CELL_SCALE);
            cell->setPosition(board_.centre(r, c));
            cell->row = r;
            cell->column = c;
            board_.setCell(r, c, cell);
            gameRoot->addChild(cell, r);
            cell->setShowBlockShadow(false);
            appearLater(cell);
        }
    }

    flushPreblock(1, step->shape, step->pieceColor);
    Block* piece = tray_.piece(1);
    if (piece) {
        appearLater(piece);
    }

    const eng::Vec2 target = board_.centre(step->targetRow, step->targetColumn);
    Block* outline = BlockFactory::getInstance().getNewBlock(
        step->shape, piece ? piece->getBlockColor() : step->pieceColor);
    outline->setState(BLOCK_STATE_FRAME);
    outline->setDistance(TARGET_CELL_DISTANCE);
    outline->setScale(TARGET_SCALE);
    outline->setPosition(target);
    outline->setTag(TUTORIAL_TARGET_TAG);
    gameRoot->addChild(outline);
    outline->runAction(eng::repeatForever(
        eng::sequence({eng::fadeIn(TARGET_FADE_TIME), eng::fadeOut(TARGET_FADE_TIME)})));
    appearLater(outline);

    const eng::Vec2 handStart = tray_.markerPosition(1) + step->handStart;
    const eng::Vec2 handEnd = target + step->handEnd;
    eng::Sprite* hand = eng::Sprite::create();
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::shared().find("hand.png")) {
        hand->setSpriteFrame(frame);
    }
    hand->setScale(HAND_SCALE);
    hand->setAnchorPoint(HAND_ANCHOR);
    hand->setPosition(handStart);
    hand->setTag(TUTORIAL_HAND_TAG);
    gameRoot->addChild(hand, HAND_DRAWING_ORDER);
    appearLater(hand);
    // The hand may be gone by then (the step was played within the second): look it up anew.
    scheduleOnce(
        [this, handStart, handEnd](float) {
            eng::Node* shown = gameRoot->getChildByTag(TUTORIAL_HAND_TAG);
            if (!shown) {
                return;
            }
            shown->runAction(eng::repeatForever(eng::sequence({
                eng::moveTo(1.0f, handEnd),
                eng::rotateBy(1.0f, HAND_TURN),
                eng::moveTo(1.0f, handStart),
                eng::rotateBy(0.1f, -HAND_TURN),
            })));
        },
        STEP_APPEAR_DELAY, timer_keys::TUTORIAL_HAND);
}
