// The tutorial's pieces on screen: three fixed boards, each with one piece, one target cell, a
// blinking outline on the target and a hand that points the way.
#include "board/tutorial.h"

#include "board/board.h"
#include "board/timer_keys.h"
#include "board/tray.h"
#include "board/tutorial_steps.h"
#include "engine/actions/action_factories.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/scene/sprite.h"
#include "pieces/block.h"
#include "pieces/block_factory.h"
#include "pieces/u_block.h"

namespace {

constexpr float STEP_CELL_SCALE = 0.9f;
constexpr float TARGET_CELL_DISTANCE = 120;
constexpr float TARGET_SCALE = 0.9f;
constexpr float TARGET_FADE_TIME = 0.8f;
constexpr float HAND_SCALE = 1.5f;
constexpr eng::Vec2 HAND_ANCHOR{0.1f, 0.9f};
constexpr int HAND_DRAWING_ORDER = 15000;
constexpr float HAND_TURN = 15;

}  // namespace

// The wait is an action of the node itself, so it runs beside other actions the node has, such as
// the outline's blinking.
void Tutorial::appearLater(eng::Node* node) {
    node->setVisible(false);
    node->runAction(eng::sequence({eng::delay(STEP_APPEAR_DELAY), eng::show()}));
}

void Tutorial::beginStep(GameState state, eng::Node* gameRoot) {
    caption_.showStep(state, STEP_APPEAR_DELAY);
    removePointers(gameRoot);
}

void Tutorial::buildStep(GameState state, eng::Node* gameRoot) {
    const TutorialStep* step = tutorialStepFor(state);
    if (!step) {
        return;
    }
    layBoard(*step, board_, gameRoot);
    hooks_.deal(STEP_SLOT, step->shape, step->pieceColor);
    // The deal hook returns nothing, so the piece is read back from the tray. It is null when no
    // piece was dealt; the board, outline and hand are still built then.
    Block* piece = tray_.piece(STEP_SLOT);
    if (piece) {
        appearLater(piece);
    }
    const HandPath path =
        showPointers(*step, board_, gameRoot, tray_.markerPosition(STEP_SLOT), piece);
    // The delay equals that of appearLater, so the hand starts moving as it is shown. The path is
    // copied, but `gameRoot` is a bare pointer and has to live until the callback runs or is
    // cancelled.
    scheduler_.scheduleOnce([gameRoot, path](float) { startHandLoop(gameRoot, path); },
                            STEP_APPEAR_DELAY, timer_keys::TUTORIAL_HAND);
}

void Tutorial::removeEveryPointer(std::initializer_list<eng::Node*> parents) {
    for (eng::Node* parent : parents) {
        for (int tag : {HAND_TAG, TARGET_TAG}) {
            // getChildByTag gives one node at a time, so the search repeats until none is left. A
            // null parent ends the loop at once. removePointers, by contrast, takes off at most
            // one node per tag.
            while (eng::Node* node = parent ? parent->getChildByTag(tag) : nullptr) {
                node->removeFromParent();
            }
        }
    }
}

void Tutorial::removePointers(eng::Node* gameRoot) {
    if (!gameRoot) {
        return;
    }
    for (int tag : {TARGET_TAG, HAND_TAG}) {
        if (eng::Node* node = gameRoot->getChildByTag(tag)) {
            node->removeFromParent();
        }
    }
}

void Tutorial::layBoard(const TutorialStep& step, Board& board, eng::Node* gameRoot) {
    for (int r = 0; r < board.size(); ++r) {
        for (int c = 0; c < board.size(); ++c) {
            // The step's board is text, one digit per cell: '4' gives colour 4, and '0' leaves the
            // cell as it is, including a block already there.
            const int colorNumber = step.board[std::size_t(r)][c] - '0';
            if (colorNumber <= 0) {
                continue;
            }
            // The old block leaves the tree before setCell overwrites the board's pointer to it;
            // otherwise it would stay on screen under the new one.
            if (UBlock* left = board.cell(r, c)) {
                left->removeFromParent();
            }
            UBlock* cell = UBlock::create();
            cell->initWithColor(colorNumber);
            cell->setScale(STEP_CELL_SCALE);
            cell->setPosition(board.centre(r, c));
            cell->row = r;
            cell->column = c;
            board.setCell(r, c, cell);
            // The row serves as the drawing order, so cells of a higher row number are drawn over
            // those of a lower one.
            gameRoot->addChild(cell, r);
            cell->setShowBlockShadow(false);
            appearLater(cell);
        }
    }
}

Tutorial::HandPath Tutorial::showPointers(const TutorialStep& step, const Board& board,
                                          eng::Node* gameRoot, eng::Vec2 slotMarker,
                                          const Block* piece) {
    const eng::Vec2 target = board.centre(step.targetRow, step.targetColumn);
    // The outline takes the colour of the dealt piece, and the step's own colour only when there
    // is no piece.
    Block* outline = BlockFactory::getInstance().getNewBlock(
        step.shape, piece ? piece->getBlockColor() : step.pieceColor);
    outline->setState(BLOCK_STATE_FRAME);
    outline->setDistance(TARGET_CELL_DISTANCE);
    outline->setScale(TARGET_SCALE);
    outline->setPosition(target);
    outline->setTag(TARGET_TAG);
    gameRoot->addChild(outline);
    // Blinking starts at once, while the outline is still hidden. One cycle takes 1.6 s, so when
    // the outline is shown after 1 s it is 0.2 s into its first fade-out.
    outline->runAction(eng::repeatForever(
        eng::sequence({eng::fadeIn(TARGET_FADE_TIME), eng::fadeOut(TARGET_FADE_TIME)})));
    appearLater(outline);

    const HandPath path{slotMarker + step.handStart, target + step.handEnd};
    eng::Sprite* hand = eng::Sprite::create();
    // Without the picture the hand is still added as an empty sprite, so startHandLoop finds its
    // node all the same.
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::shared().find("hand.png")) {
        hand->setSpriteFrame(frame);
    }
    hand->setScale(HAND_SCALE);
    // The anchor lies near the picture's upper left corner, and it is this point that travels
    // between the ends of the path.
    hand->setAnchorPoint(HAND_ANCHOR);
    hand->setPosition(path.start);
    hand->setTag(HAND_TAG);
    gameRoot->addChild(hand, HAND_DRAWING_ORDER);
    appearLater(hand);
    return path;
}

void Tutorial::startHandLoop(eng::Node* gameRoot, HandPath path) {
    eng::Node* shown = gameRoot->getChildByTag(HAND_TAG);
    if (!shown) {
        return;
    }
    // One round takes 3.1 s: a second to the target, a second turning by 15 degrees, a second back
    // and a quick turn back. The two turns cancel out, so the hand does not drift round as the
    // loop repeats.
    shown->runAction(eng::repeatForever(eng::sequence({
        eng::moveTo(1.0f, path.end),
        eng::rotateBy(1.0f, HAND_TURN),
        eng::moveTo(1.0f, path.start),
        eng::rotateBy(0.1f, -HAND_TURN),
    })));
}
