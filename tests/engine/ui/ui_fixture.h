// Shared set-up of the ui tests: the asset test's empty caches and resource root, a running
// scene, sprite frames on a 256 × 256 sheet, and one finger driven through the real dispatcher.
#pragma once

#include <string>

#include "engine/input/touch_dispatcher.h"
#include "engine/scene/director.h"
#include "tests/engine/assets/asset_fixture.h"

namespace eng::testing {

inline constexpr float FRAME = 1.0f / 60;

class UiTest : public AssetTest {
  protected:
    void SetUp() override {
        AssetTest::SetUp();
        Director::shared().reset();
        scene = Scene::create();
        Director::shared().runWithScene(scene);
        Director::shared().frame(FRAME);
        sheet = Texture::create("sheet.png", 256, 256);
        sheet->retain();
    }
    void TearDown() override {
        TouchDispatcher::shared().reset();
        Director::shared().reset();
        sheet->release();
        AssetTest::TearDown();
    }

    // A frame of the sheet under `name`.
    SpriteFrame* addFrame(const std::string& name, Rect rect) {
        SpriteFrame* frame = SpriteFrame::create(sheet, rect);
        SpriteFrameCache::shared().addFrame(name, frame);
        return frame;
    }
    // Runs one frame and returns what it drew.
    const DrawList& drawFrame() {
        Director::shared().frame(FRAME);
        return Director::shared().drawList();
    }

    void down(Vec2 world) { TouchDispatcher::shared().touchBegan(1, world); }
    void move(Vec2 world) { TouchDispatcher::shared().touchMoved(1, world); }
    void up(Vec2 world) { TouchDispatcher::shared().touchEnded(1, world); }
    void cancel(Vec2 world) { TouchDispatcher::shared().touchCancelled(1, world); }

    Scene* scene = nullptr;
    Texture* sheet = nullptr;
};

}  // namespace eng::testing
