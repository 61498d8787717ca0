// A clean engine for each test of the layout files: the resource root on the project's
// resources with the game's search paths, every sprite sheet the loading scene loads, and the
// layout cache emptied so that a file's parse logs in the test that reads it.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

#include "shell/game_scene.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/release_pool.h"
#include "engine/files/file_utils.h"
#include "engine/input/touch_dispatcher.h"
#include "engine/layout/layout_cache.h"
#include "engine/scene/director.h"

namespace layouts_test {

inline constexpr float FRAME = 1.0f / 60;

// The sheets of the loading scene, in its order.
inline constexpr const char* SHEETS[] = {
    "res/csb/popup.plist", "res/csb/main.plist", "res/csb/cube.plist", "res/csb/cube_2.plist",
    "res/csb/fx.plist",    "res/csb/bot.plist",  "res/csb/item.plist", "res/cube_test.plist",
};

class LayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Director::shared().reset();
        eng::FileUtils& files = eng::FileUtils::shared();
        files.setResourceRoot(TAVOLIN_RESOURCE_DIR);
        files.setSearchPaths({"", "res", "res/csb", "res/csb/widget"});
        for (const char* sheet : SHEETS) {
            ASSERT_TRUE(eng::SpriteFrameCache::shared().addSpriteSheet(sheet)) << sheet;
        }
        eng::LayoutCache::shared().removeAll();
    }

    void TearDown() override {
        eng::TouchDispatcher::shared().reset();
        eng::Director::shared().reset();
        eng::ReleasePool::shared().drain();
    }

    static void runFrames(int count) {
        for (int i = 0; i < count; ++i) {
            eng::Director::shared().frame(FRAME);
        }
    }

    // The game's own search, so that a name the game would miss is missed here too.
    static eng::Node* find(eng::Node* root, std::string_view name) {
        return GameScene::findNode(root, name);
    }
};

// How many nodes below `root` (the root included) carry the name.
inline int countNamed(const eng::Node* root, std::string_view name) {
    int count = root->name() == name ? 1 : 0;
    for (const eng::Node* child : root->children()) {
        count += countNamed(child, name);
    }
    return count;
}

inline bool isInside(const eng::Node* node, const eng::Node* ancestor) {
    for (; node; node = node->parent()) {
        if (node == ancestor) {
            return true;
        }
    }
    return false;
}

// "res/csb/widget/ani_score.csb" -> "widget_ani_score", for test names.
inline std::string caseName(std::string_view file) {
    std::string_view stem = file.substr(0, file.rfind('.'));
    if (stem.starts_with("res/csb/")) {
        stem.remove_prefix(8);
    }
    std::string name(stem);
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

}  // namespace layouts_test
