// Layout files written into a fresh resource root for each test, and a running scene, so that
// loaded trees can run their timelines.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/files/file_utils.h"
#include "engine/layout/layout_cache.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"

class LayoutFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavolin-layout-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        eng::FileUtils::shared().setResourceRoot(root_.string());
        eng::LayoutCache::shared().removeAll();
        eng::Director::shared().reset();
        scene_ = eng::Scene::create();
        eng::Director::shared().runWithScene(scene_);
        eng::Director::shared().frame(0);
    }
    void TearDown() override {
        eng::Director::shared().reset();
        eng::LayoutCache::shared().removeAll();
        eng::SpriteFrameCache::shared().removeAll();
        eng::FileUtils::shared().setResourceRoot("");
        std::filesystem::remove_all(root_);
    }

    void write(const std::string& name, const std::string& text) {
        std::filesystem::path path = root_ / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // A sprite frame of the given size on a texture that needs no file.
    static void addFrame(const std::string& name, float width, float height) {
        eng::Texture* texture = eng::Texture::create("sheet.png", 256, 256);
        eng::SpriteFrameCache::shared().addFrame(
            name, eng::SpriteFrame::create(texture, eng::Rect(0, 0, width, height)));
    }

    std::filesystem::path root_;
    eng::Scene* scene_ = nullptr;
};
