// The board's game screen with what the results need around it: the popups' pictures loaded,
// so that their buttons have a size a finger can hit, and a host that records every call the
// results make of it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/files/file_utils.h"
#include "engine/host/desktop_host_table.h"
#include "platform/bp_operation.h"
#include "tests/board/game_fixture.h"

namespace testing_support {

class ResultsTest : public GameTest {
  protected:
    void SetUp() override {
        eng::FileUtils::shared().setResourceRoot(TAVOLIN_RESOURCE_DIR);
        ASSERT_TRUE(eng::SpriteFrameCache::shared().addSpriteSheet("res/csb/popup.plist"));
        const std::string activity = BPOperation::className_appActivity;
        for (const char* method : {"showGameOverAd", "rate", "vibrate", "showBanner"}) {
            host.add(activity, method, "()V", [this, method](auto) {
                hostCalls.push_back(method);
                return eng::HostValue{};
            });
        }
        for (const char* method : {"submitScoreToLeaderBoard", "share"}) {
            host.add(activity, method, "(I)V", [this, method](auto args) {
                hostCalls.push_back(std::string(method) + " " +
                                    std::to_string(std::get<std::int32_t>(args[0])));
                return eng::HostValue{};
            });
        }
        eng::setHostCallRoutine(&host);
        GameTest::SetUp();
    }
    void TearDown() override {
        GameTest::TearDown();
        eng::setHostCallRoutine(nullptr);
    }

    // The host calls since the previous take, by method, an integer argument after a space.
    std::vector<std::string> takeHostCalls() {
        std::vector<std::string> calls;
        calls.swap(hostCalls);
        return calls;
    }

    // A finger down and up on the centre of the named node of `popup`, a frame apart.
    void press(eng::Node* popup, const char* name) {
        eng::Node* node = GameScene::findNode(popup, name);
        ASSERT_NE(node, nullptr) << name;
        const eng::Vec2 at = node->worldPosition();
        touchDown(at);
        runFrames(1);
        touchUp(at);
    }

    eng::DesktopHostTable host;
    std::vector<std::string> hostCalls;
};

}  // namespace testing_support
