/*
 * Shows one cell with its shadow, changes its face by colour and state, and throws it off the
 * screen when it is cleared. Colour and state changes both end in showFace, which looks a frame up
 * by name and recentres the shadow. For the exit, eliminate only sets a timer; eliminateAnimation
 * then moves the cell from its parent to the scene root and fixes its speeds, and update carries
 * it along until it drops below the scene's origin and removes itself.
 */
#include "pieces/u_block.h"

#include <cstdio>
#include <string>

#include "engine/actions/action_factories.h"
#include "engine/assets/animation_cache.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace {

constexpr const char* SHADOW_FRAME = "cube_s_x2.0.png";
constexpr const char* EXIT_SHADOW_FRAME = "cube_s_b.png";
constexpr const char* OUTLINE_FRAME = "cube_fra.png";
constexpr const char* TIP_FRAME = "cube_tip.png";
constexpr float SHADOW_REST_Y = -11;
constexpr float SHADOW_LIFTED_Y = -36;

std::string plainFrame(int colorNumber) {
    return "cube_" + std::to_string(colorNumber) + ".png";
}

std::string raisedFrame(int colorNumber) {
    return "cube_" + std::to_string(colorNumber) + "_p.png";
}

eng::SpriteFrame* frameNamed(const std::string& name) {
    return eng::SpriteFrameCache::shared().find(name);
}

// Starts at the parent, so a detached node gives null instead of passing for its own root; the
// exit relies on this to notice a cell without a scene.
eng::Node* sceneRootOf(eng::Node* node) {
    eng::Node* root = node->parent();
    while (root && root->parent()) {
        root = root->parent();
    }
    return root;
}

}  // namespace

ExitDraws ExitDraws::draw() {
    // Separate statements fix the order in which the shared random engine is consumed; swapping
    // two would change the exit that a given random sequence produces.
    ExitDraws draws;
    draws.variant = eng::randomInt(0, 1);
    draws.speedFactor = eng::random01();
    draws.extraRise = eng::randomInt(0, 400);
    draws.side = eng::randomInt(-100, 100);
    draws.depth = eng::random01();
    return draws;
}

UBlock* UBlock::create() {
    return eng::createObject<UBlock>();
}

bool UBlock::init() {
    if (!Sprite::init()) {
        return false;
    }
    // With two nodes, a change of face size moves only the holder, while the shadow's own position
    // stays a plain offset from the cell's centre.
    shadowHolder = eng::Node::create();
    addChild(shadowHolder, -1);
    shadow = eng::Sprite::create();
    if (eng::SpriteFrame* frame = frameNamed(SHADOW_FRAME)) {
        shadow->setSpriteFrame(frame);
    }
    shadow->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    shadow->setScale(2);
    shadow->setOpacity(204);
    shadow->setPosition(eng::Vec2(0, SHADOW_REST_Y));
    shadow->setVisible(true);
    shadowHolder->addChild(shadow);
    return true;
}

void UBlock::showFace(const char* frameName) {
    // When the frame is not found the previous face stays, and the shadow is centred on that one.
    if (eng::SpriteFrame* frame = frameNamed(frameName)) {
        setSpriteFrame(frame);
    }
    // The holder keeps the shadow at the centre of whatever face is shown.
    const eng::Size size = contentSize();
    shadowHolder->setPosition(eng::Vec2(size.width * 0.5f, size.height * 0.5f));
}

void UBlock::initWithColor(int colorNumber) {
    isMarked = false;
    originColor = colorNumber;
    setBlockColor(colorNumber);
}

void UBlock::setBlockColor(int colorNumber) {
    if (colorNumber == cellColor) {
        return;
    }
    cellColor = colorNumber;
    // Shown directly because setState returns early when the cell is already in
    // BLOCK_STATE_NORMAL, and the old colour's face would then remain.
    showFace(plainFrame(cellColor).c_str());
    setState(BLOCK_STATE_NORMAL);
}

void UBlock::setState(BLOCK_STATE newState) {
    if (newState == state) {
        return;
    }
    state = newState;
    // Undoes the hiding done by BLOCK_STATE_FRAME, and also an earlier setShowBlockShadow(false),
    // so a caller that wants no shadow has to hide it after changing the state.
    shadow->setVisible(true);
    // Shadow values that a case doesn't set carry over from the state before. Going from LIFTED to
    // PLACED raises the opacity from 102 to 255 but leaves y at -36; moveShadow is what brings it
    // back to -11.
    switch (state) {
        case BLOCK_STATE_NORMAL:
            showFace(plainFrame(cellColor).c_str());
            break;
        case BLOCK_STATE_TRAY:
            showFace(raisedFrame(cellColor).c_str());
            shadow->setPositionY(SHADOW_REST_Y);
            break;
        case BLOCK_STATE_LIFTED:
            showFace(plainFrame(cellColor).c_str());
            shadow->setPositionY(SHADOW_LIFTED_Y);
            shadow->setOpacity(102);
            break;
        case BLOCK_STATE_PLACED:
            showFace(plainFrame(cellColor).c_str());
            shadow->setOpacity(255);
            break;
        case BLOCK_STATE_FRAME:
            showFace(OUTLINE_FRAME);
            shadow->setVisible(false);
            break;
        case BLOCK_STATE_TIP:
            showFace(TIP_FRAME);
            break;
    }
}

void UBlock::setOriginColor() {
    if (cellColor != originColor) {
        setBlockColor(originColor);
    }
}

void UBlock::setShowBlockShadow(bool shown) {
    shadow->setVisible(shown);
}

void UBlock::moveShadow() {
    shadow->setOpacity(102);
    shadow->runAction(eng::fadeTo(0.5f, 255));
    shadow->setPosition(eng::Vec2(0, SHADOW_LIFTED_Y));
    shadow->runAction(eng::moveTo(0.5f, eng::Vec2(0, SHADOW_REST_Y)));
}

void UBlock::eliminate(float delay) {
    scheduleOnce([this](float) { eliminateAnimation(); }, delay, "eliminate");
}

void UBlock::eliminateAnimation() {
    eliminateAnimation(ExitDraws::draw());
}

void UBlock::eliminateAnimation(const ExitDraws& draws) {
    eng::Node* scene = sceneRootOf(this);
    if (!scene) {
        eng::logLine("UBlock: a cell outside any scene cannot play its exit");
        return;
    }
    // Leaving the board keeps the cell where it is on screen: the board's root lies on the
    // scene's origin.
    retain();
    // Leaving the parent gives up its hold on the cell, so the reference taken just above keeps
    // the cell alive until the scene holds it.
    removeFromParent(false);
    scene->addChild(this, EXIT_DRAWING_ORDER);
    release();

    char animationName[48];
    std::snprintf(animationName, sizeof animationName,
                  draws.variant == 0 ? "eliminateAnimation_%d_a" : "eliminateAnimation_%d_b",
                  cellColor);
    if (eng::SpriteFrame* frame = frameNamed(EXIT_SHADOW_FRAME)) {
        shadow->setSpriteFrame(frame);
    }
    shadow->setPositionY(-100);

    setScale(1);
    // Has to come before the spin starts, or it would stop the spin too; it also ends earlier
    // actions that could work against the exit's own scaling.
    stopAllActions();
    if (eng::Animation* spin = eng::AnimationCache::shared().find(animationName)) {
        runAction(eng::repeatForever(eng::animate(spin)));
    }

    // The draws change the stored speeds in place, so a second exit on the same cell would build
    // on the first. From 100 and 1000, a speedFactor of 0.5, an extraRise of 200 and a side of -30
    // give -100 across and 1200 up.
    velocityX *= 0.5f + draws.speedFactor;
    velocityY += float(draws.extraRise);
    if (draws.side < 0) {
        velocityX = -velocityX;
    }

    const float s = scale();
    setScale(0.9f * s);

    // k lies in [1, 1.3); m spreads it over [0, 1).
    const float k = 1 + 0.29999995f * draws.depth;
    // For a depth of 0.5, k is about 1.15 and m about 0.5: the grey becomes 242, the shadow's
    // opacity 114 and the final scale 1.035.
    const float m = (k - 1) / 0.3f;
    const auto grey = static_cast<unsigned char>((0.9f + 0.1f * m) * 255);
    setColor(eng::Color3B{grey, grey, grey});
    shadow->setOpacity(static_cast<unsigned char>((0.3f + 0.3f * m) * 255));

    // Adds to the order given by addChild, so cells that grow larger are drawn in front. With s at
    // 1 the addition runs from 90 to at most 117, the limit EXIT_DRAWING_ORDER_RISE promises.
    setLocalZOrder(int(0.9f * s * k * 100 + float(localZOrder())));
    runAction(eng::scaleTo(0.55f, 0.9f * s * k));
    scheduleUpdate();
}

void UBlock::update(float dt) {
    elapsed += dt;
    // Speed changes before position, so a step already uses the new speed: with dt 0.02 and a
    // speed of 1000, the speed becomes 900 and the cell rises 18.
    velocityY += gravity * dt;
    eng::Vec2 p = position();
    p.y += velocityY * dt;
    p.x += velocityX * dt;
    setPosition(p);
    if (p.y < 0) {
        // Stays the last statement, since removal can release the final reference and destroy the
        // cell.
        removeFromParent();
    }
}
