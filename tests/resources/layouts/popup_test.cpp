// The popups and widgets as the player meets them: a popup holds every touch meant for the
// board behind it while its own buttons and inputs still answer, on short and tall screens; and
// the timelines rest where the game leaves them: a popup shown without its "in" looks finished,
// its "out" leaves nothing on screen, the rotate panel returns to its off look, and the tray
// slot ring loops without a jump.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/touch_listener.h"
#include "engine/layout/lay_out.h"
#include "engine/layout/layout_loader.h"
#include "engine/layout/timeline.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text_input.h"
#include "tests/resources/layouts/layout_fixture.h"

namespace layouts_test {
namespace {

struct Popup {
    const char* file = "";
    std::vector<const char*> buttons;
    std::vector<const char*> inputs;
};

const Popup POPUPS[] = {
    {"res/csb/popup_result.csb", {"btn_try_again", "btn_share", "btn__collect"}, {}},
    {"res/csb/popup_result_new_record.csb", {"btn_try_again"}, {}},
    {"res/csb/popup_set.csb",
     {"btn_privacy_agreement", "btn_terms_of_service", "btn_shake", "btn_voice", "btn_restart",
      "btn_close"},
     {}},
    {"res/csb/popup_name.csb", {"btn_cn_ok"}, {"TextField_name", "TextField_id"}},
};

// Visible sizes at the design width: a 4:3 tablet, the design's shape, a 19.5:9 phone.
const eng::Size SCREENS[] = {{984, 1312}, {984, 1688}, {984, 2132}};

struct PopupOnScreen {
    Popup popup;
    eng::Size screen;
};

std::vector<PopupOnScreen> popupsOnScreens() {
    std::vector<PopupOnScreen> cases;
    for (const Popup& popup : POPUPS) {
        for (eng::Size screen : SCREENS) {
            cases.push_back({popup, screen});
        }
    }
    return cases;
}

void PrintTo(const PopupOnScreen& row, std::ostream* out) {
    *out << row.popup.file << " on " << row.screen.width << " x " << row.screen.height;
}

class PopupTouches : public LayoutTest, public ::testing::WithParamInterface<PopupOnScreen> {
  protected:
    // The board behind the popup: a listener that claims every touch it is offered, as the game
    // screen's does, on a scene holding the popup laid out for the screen as the game lays it.
    void SetUp() override {
        LayoutTest::SetUp();
        const PopupOnScreen& row = GetParam();
        eng::Scene* scene = eng::Scene::create();
        board = eng::TouchListener::create();
        board->onBegan = [this](eng::Touch&) {
            ++boardTouches;
            return true;
        };
        scene->addListener(board);
        popup = eng::loadLayout(row.popup.file);
        ASSERT_NE(popup, nullptr);
        popup->setContentSize(row.screen);
        eng::layOut(popup, row.screen);
        popup->setVisible(true);
        scene->addChild(popup, 1);
        if (eng::Timeline* timeline = eng::loadTimeline(row.popup.file)) {
            popup->runAction(timeline);
            timeline->showFrame(0);
        }
        eng::Director::shared().runWithScene(scene);
        runFrames(1);
    }

    void tap(eng::Vec2 point) {
        eng::TouchDispatcher::shared().touchBegan(0, point);
        runFrames(1);
        eng::TouchDispatcher::shared().touchEnded(0, point);
        runFrames(1);
    }

    // The centre of a node's box on screen, which must lie on the screen.
    eng::Vec2 centreOf(eng::Node* node) {
        const eng::Size size = node->contentSize();
        const eng::Vec2 centre =
            node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
        const eng::Size screen = GetParam().screen;
        EXPECT_TRUE(centre.x > 0 && centre.x < screen.width && centre.y > 0 &&
                    centre.y < screen.height)
            << node->name() << " at (" << centre.x << ", " << centre.y << ") is off the screen";
        return centre;
    }

    eng::TouchListener* board = nullptr;
    int boardTouches = 0;
    eng::Node* popup = nullptr;
};

TEST_P(PopupTouches, NoTouchAnywhereReachesTheBoard) {
    const eng::Size screen = GetParam().screen;
    for (float fx : {0.0f, 0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f}) {
        for (float fy : {0.0f, 0.05f, 0.2f, 0.35f, 0.5f, 0.65f, 0.8f, 0.95f, 1.0f}) {
            const eng::Vec2 point(1 + fx * (screen.width - 2), 1 + fy * (screen.height - 2));
            tap(point);
            EXPECT_EQ(boardTouches, 0)
                << "the board heard a touch at (" << point.x << ", " << point.y << ")";
            boardTouches = 0;
        }
    }
}

TEST_P(PopupTouches, EachButtonAndInputAnswersItsOwnTap) {
    const Popup& row = GetParam().popup;
    std::map<std::string, int> clicks;
    for (const char* name : row.buttons) {
        auto* button = dynamic_cast<eng::Button*>(find(popup, name));
        ASSERT_NE(button, nullptr) << name;
        button->addClickListener([&clicks, name](eng::Button*) { ++clicks[name]; });
    }
    for (const char* name : row.buttons) {
        clicks.clear();
        tap(centreOf(find(popup, name)));
        EXPECT_EQ(clicks, (std::map<std::string, int>{{name, 1}}))
            << "a tap on the centre of " << name;
    }
    for (const char* name : row.inputs) {
        auto* input = dynamic_cast<eng::TextInput*>(find(popup, name));
        ASSERT_NE(input, nullptr) << name;
        tap(centreOf(input));
        EXPECT_TRUE(input->isAttachedWithIME()) << name << " took no keyboard on a tap";
    }
    EXPECT_EQ(boardTouches, 0);
}

INSTANTIATE_TEST_SUITE_P(GameLayouts, PopupTouches, ::testing::ValuesIn(popupsOnScreens()),
                         [](const auto& info) {
                             return caseName(info.param.popup.file) + "_" +
                                    std::to_string(int(info.param.screen.height));
                         });

// A frame of a timeline named as "12", "last", "in.start" or "in.end".
int frameOf(const eng::TimelineData& data, const std::string& ref) {
    if (ref == "last") {
        return data.lastFrame();
    }
    const std::size_t dot = ref.find('.');
    if (dot == std::string::npos) {
        return std::stoi(ref);
    }
    auto found = data.animations.find(ref.substr(0, dot));
    if (found == data.animations.end()) {
        ADD_FAILURE() << "no animation for " << ref;
        return 0;
    }
    return ref.substr(dot + 1) == "start" ? found->second.start : found->second.end;
}

// Rotations a whole turn apart look the same.
bool looksEqual(eng::TrackProperty property, float a, float b) {
    if (property == eng::TRACK_ROTATION) {
        const float turns = (a - b) / 360.0f;
        return std::abs(turns - std::round(turns)) * 360.0f < 0.01f;
    }
    return std::abs(a - b) < 0.01f;
}

// A node its timeline makes fully transparent or shrinks to nothing looks the same wherever it
// stands and however it is turned.
bool isHidden(const eng::TimelineData& data, const std::string& target, int frame) {
    for (const eng::Track& track : data.tracks) {
        if (track.target != target) {
            continue;
        }
        const eng::TrackValue value = track.valueAt(frame);
        if (track.property == eng::TRACK_OPACITY && value[0] < 0.5f) {
            return true;
        }
        if (track.property == eng::TRACK_SCALE && std::abs(value[0]) < 0.001f &&
            std::abs(value[1]) < 0.001f) {
            return true;
        }
    }
    return false;
}

struct LookCase {
    const char* file = "";
    const char* first = "";
    const char* second = "";
    // Whether the two frames must look the same, or must differ in some track.
    bool same = true;
};

const LookCase LOOKS[] = {
    {"res/csb/popup_result.csb", "0", "in.end"},
    {"res/csb/popup_result_new_record.csb", "0", "in.end"},
    {"res/csb/popup_set.csb", "0", "in.end"},
    {"res/csb/popup_name.csb", "0", "in.end"},
    {"res/csb/widget/node_rotation.csb", "0", "to_off.end"},
    {"res/csb/widget/node_rotation.csb", "0", "no_ad.end"},
    {"res/csb/widget/node_rotation.csb", "to_on.end", "to_off.start"},
    {"res/csb/widget/node_rotation.csb", "0", "to_on.end", false},
    // The slot ring loops over all its frames.
    {"res/csb/widget/ani_rotate_loop.csb", "0", "last"},
};

void PrintTo(const LookCase& row, std::ostream* out) {
    *out << row.file << " frames " << row.first << " and " << row.second;
}

class TimelineLook : public LayoutTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(TimelineLook, TwoFramesLookAlikeOrApartAsThePlayerNeeds) {
    const LookCase& row = GetParam();
    eng::Timeline* timeline = eng::loadTimeline(row.file);
    ASSERT_NE(timeline, nullptr);
    const eng::TimelineData& data = timeline->data();
    const int first = frameOf(data, row.first), second = frameOf(data, row.second);
    std::vector<std::string> differences;
    for (const eng::Track& track : data.tracks) {
        if (isHidden(data, track.target, first) && isHidden(data, track.target, second)) {
            continue;
        }
        const eng::TrackValue a = track.valueAt(first), b = track.valueAt(second);
        for (int i = 0; i < eng::trackPropertyWidth(track.property); ++i) {
            if (!looksEqual(track.property, a[std::size_t(i)], b[std::size_t(i)])) {
                differences.push_back(track.target + " " + trackPropertyName(track.property));
                break;
            }
        }
    }
    if (row.same) {
        EXPECT_TRUE(differences.empty()) << "frames " << first << " and " << second
                                         << " differ in: " << ::testing::PrintToString(differences);
    } else {
        EXPECT_FALSE(differences.empty()) << "frames " << first << " and " << second << " match";
    }
}

INSTANTIATE_TEST_SUITE_P(GameLayouts, TimelineLook, ::testing::ValuesIn(LOOKS),
                         [](const auto& info) {
                             std::string name = caseName(info.param.file) + "_" + info.param.first +
                                                "_" + info.param.second;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

void PrintTo(const Popup& popup, std::ostream* out) {
    *out << popup.file;
}

class PopupOut : public LayoutTest, public ::testing::WithParamInterface<Popup> {};

// The game hides or removes a popup when its "out" ends; until then the last frame is what the
// player sees, and it must be empty.
TEST_P(PopupOut, LeavesNothingOnScreenWhenItEnds) {
    const char* file = GetParam().file;
    eng::Node* popup = eng::loadLayout(file);
    eng::Timeline* timeline = eng::loadTimeline(file);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(timeline, nullptr);
    popup->setVisible(true);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(popup);
    popup->runAction(timeline);
    eng::Director::shared().runWithScene(scene);
    runFrames(1);
    ASSERT_GT(eng::Director::shared().drawList().size(), 0u) << "frame 0 draws nothing";
    bool ended = false;
    timeline->setAnimationEndCallback("out", [&ended] { ended = true; });
    ASSERT_TRUE(timeline->play("out", false));
    for (int frame = 0; frame < 120 && !ended; ++frame) {
        runFrames(1);
    }
    ASSERT_TRUE(ended);
    runFrames(1);
    int shown = 0;
    for (const eng::DrawQuad& quad : eng::Director::shared().drawList().items()) {
        shown += quad.color.a > 0 ? 1 : 0;
    }
    EXPECT_EQ(shown, 0) << "quads still showing after \"out\"";
}

INSTANTIATE_TEST_SUITE_P(GameLayouts, PopupOut, ::testing::ValuesIn(POPUPS),
                         [](const auto& info) { return caseName(info.param.file); });

}  // namespace
}  // namespace layouts_test
