// Every layout file the game loads, against what the game asks of it: the file is there and
// reads without a log line, its timeline's tracks all find their nodes, and it holds each node
// the game looks up by name, of the type the game casts it to, and each animation and frame the
// game plays.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/layout/layout_loader.h"
#include "engine/layout/timeline.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/bitmap_label.h"
#include "engine/ui/button.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text_input.h"
#include "engine/ui/text_label.h"
#include "tests/resources/layouts/layout_fixture.h"

namespace layouts_test {
namespace {

// The kinds of node a table row can ask for. A new kind needs a case in both typeName and hasType;
// without one it would print as "?" and match no node.
enum NodeType {
    NODE_TYPE_ANY,
    NODE_TYPE_SPRITE,
    NODE_TYPE_TEXT,
    NODE_TYPE_BITMAP_TEXT,
    NODE_TYPE_BUTTON,
    NODE_TYPE_TEXT_INPUT,
    NODE_TYPE_LOADING_BAR,
};

const char* typeName(NodeType type) {
    switch (type) {
        case NODE_TYPE_ANY:
            return "node";
        case NODE_TYPE_SPRITE:
            return "sprite";
        case NODE_TYPE_TEXT:
            return "text label";
        case NODE_TYPE_BITMAP_TEXT:
            return "bitmap-font label";
        case NODE_TYPE_BUTTON:
            return "button";
        case NODE_TYPE_TEXT_INPUT:
            return "text input";
        case NODE_TYPE_LOADING_BAR:
            return "loading bar";
    }
    return "?";
}

// The test is a dynamic_cast, so a node of a derived class passes too. NODE_TYPE_ANY accepts
// whatever it is given, even null, so callers must rule out a missing node first.
bool hasType(eng::Node* node, NodeType type) {
    switch (type) {
        case NODE_TYPE_ANY:
            return true;
        case NODE_TYPE_SPRITE:
            return dynamic_cast<eng::Sprite*>(node) != nullptr;
        case NODE_TYPE_TEXT:
            return dynamic_cast<eng::TextLabel*>(node) != nullptr;
        case NODE_TYPE_BITMAP_TEXT:
            return dynamic_cast<eng::BitmapLabel*>(node) != nullptr;
        case NODE_TYPE_BUTTON:
            return dynamic_cast<eng::Button*>(node) != nullptr;
        case NODE_TYPE_TEXT_INPUT:
            return dynamic_cast<eng::TextInput*>(node) != nullptr;
        case NODE_TYPE_LOADING_BAR:
            return dynamic_cast<eng::LoadingBar*>(node) != nullptr;
    }
    return false;
}

// The default type lets a row write just {"game_root"} for a node that only has to exist.
struct NamedNode {
    const char* name = "";
    NodeType type = NODE_TYPE_ANY;
};

// What one layout file must offer. Each row becomes a case of every LayoutContent test.
struct LayoutFile {
    const char* file = "";
    std::vector<NamedNode> nodes;
    // Looked up by name in the file's own timeline. They go unchecked when lastFrameUsed is
    // negative, since that test is then skipped.
    std::vector<const char*> animations;
    // The highest frame the game shows or plays by number; -1 for a file without a timeline.
    int lastFrameUsed = 0;
    // The settings popup starts hidden: the game shows it only when it pauses.
    bool visibleAtLoad = true;
};

// A row reads file, nodes, animations, last frame, visibility, and fields left off at the end keep
// their defaults. The row for popup_set.csb, for example, wants seven nodes, six of them buttons,
// the animations "in" and "out", at least frame 0, and a root that is hidden after loading.
const std::vector<LayoutFile> LAYOUT_FILES = {
    {"res/csb/MainScene.csb",
     {{"Node_head"},
      {"game_root"},
      {"board_center"},
      {"preBlock0"},
      {"preBlock1"},
      {"preBlock2"},
      {"lb_score", NODE_TYPE_BITMAP_TEXT},
      {"lb_best", NODE_TYPE_BITMAP_TEXT},
      {"lb_ro", NODE_TYPE_BITMAP_TEXT},
      {"icon_crown", NODE_TYPE_SPRITE},
      {"icon_coin", NODE_TYPE_SPRITE},
      {"board_frame", NODE_TYPE_SPRITE},
      {"tutorial_caption", NODE_TYPE_SPRITE},
      {"btn_pause", NODE_TYPE_BUTTON},
      {"node_rotation"},
      {"btn_rotation", NODE_TYPE_BUTTON},
      {"btn_plus", NODE_TYPE_BUTTON},
      {"ani_rotate_loop_0"},
      {"ani_rotate_loop_1"},
      {"ani_rotate_loop_2"}},
     {"in"},
     60},
    {"res/csb/widget/ani_score.csb", {{"lb_sco", NODE_TYPE_TEXT}}, {}, 0},
    {"res/csb/widget/ani_pan_good.csb",
     {{"pan_soc_txt", NODE_TYPE_SPRITE}, {"pan_sco_s", NODE_TYPE_SPRITE}},
     {},
     100},
    {"res/csb/widget/ani_combo.csb", {{"lb_combo", NODE_TYPE_TEXT}}, {}, 0},
    {"res/csb/widget/new_record.csb", {}, {"all"}, 0},
    {"res/csb/widget/node_rotation.csb",
     {{"btn_rotation", NODE_TYPE_BUTTON}, {"btn_plus", NODE_TYPE_BUTTON}},
     {"to_on", "to_off", "no_ad"},
     0},
    {"res/csb/widget/ani_rotate_loop.csb", {}, {}, 0},
    {"res/csb/popup_result.csb",
     {{"lb_score", NODE_TYPE_BITMAP_TEXT},
      {"lb_best", NODE_TYPE_BITMAP_TEXT},
      {"btn_try_again", NODE_TYPE_BUTTON},
      {"btn_share", NODE_TYPE_BUTTON},
      {"btn__collect", NODE_TYPE_BUTTON}},
     {"in", "out"},
     0},
    {"res/csb/popup_result_new_record.csb",
     {{"lb_best", NODE_TYPE_BITMAP_TEXT}, {"btn_try_again", NODE_TYPE_BUTTON}},
     {"in", "out"},
     0},
    {"res/csb/popup_set.csb",
     {{"9pat_popup_1"},
      {"btn_privacy_agreement", NODE_TYPE_BUTTON},
      {"btn_terms_of_service", NODE_TYPE_BUTTON},
      {"btn_shake", NODE_TYPE_BUTTON},
      {"btn_voice", NODE_TYPE_BUTTON},
      {"btn_restart", NODE_TYPE_BUTTON},
      {"btn_close", NODE_TYPE_BUTTON}},
     {"in", "out"},
     0,
     false},
    {"res/csb/popup_name.csb",
     {{"TextField_name", NODE_TYPE_TEXT_INPUT},
      {"TextField_id", NODE_TYPE_TEXT_INPUT},
      {"txt_warning", NODE_TYPE_TEXT},
      {"btn_cn_ok", NODE_TYPE_BUTTON}},
     {},
     0},
    {"res/csb/Loading.csb", {{"BG"}, {"prg_loading_node"}, {"prg", NODE_TYPE_LOADING_BAR}}, {}, 0},
    {"res/csb/popup_clause.csb",
     {{"Node_position"},
      {"btn_terms_of_service", NODE_TYPE_BUTTON},
      {"btn_privacy_agreement", NODE_TYPE_BUTTON},
      {"btn_agree", NODE_TYPE_BUTTON},
      {"btn_disagree", NODE_TYPE_BUTTON}},
     {},
     -1},
};

// GoogleTest finds this function through the namespace of its argument, so it must stay beside
// LayoutFile. Without it, a failing case would show the struct's raw bytes instead of the file.
void PrintTo(const LayoutFile& row, std::ostream* out) {
    *out << row.file;
}

class LayoutContent : public LayoutTest, public ::testing::WithParamInterface<LayoutFile> {};

// The tree and its timeline, run on the tree's root in a running scene, which is when a timeline
// looks for its tracks' nodes.
TEST_P(LayoutContent, LoadsAndAnimatesWithoutALogLine) {
    const LayoutFile& row = GetParam();
    // Checked first, so that a missing file is reported as such and not as a null tree further
    // down.
    ASSERT_FALSE(eng::FileUtils::shared().fullPathFor(row.file).empty()) << "no file " << row.file;
    // The capture starts before the loading, so that lines written while reading the layout and
    // its timeline count as well as those from the frames.
    eng::LogCapture log;
    eng::Node* tree = eng::loadLayout(row.file);
    ASSERT_NE(tree, nullptr);
    eng::Timeline* timeline = row.lastFrameUsed >= 0 ? eng::loadTimeline(row.file) : nullptr;
    // Frame 0 or higher demands a timeline. With -1 none is loaded, both sides are false and the
    // check holds.
    EXPECT_EQ(timeline != nullptr, row.lastFrameUsed >= 0);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(tree);
    if (timeline) {
        tree->runAction(timeline);
    }
    eng::Director::shared().runWithScene(scene);
    runFrames(2);
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
    // Read after the two frames, so a timeline that shows or hides the root at its start is taken
    // into account.
    EXPECT_EQ(tree->isVisible(), row.visibleAtLoad);
}

// Works on the loaded tree alone, with no scene or timeline, so it sees the nodes and names as the
// file gives them.
TEST_P(LayoutContent, HoldsEachNamedNodeOnceAsTheTypeTheGameUses) {
    const LayoutFile& row = GetParam();
    eng::Node* tree = eng::loadLayout(row.file);
    ASSERT_NE(tree, nullptr);
    for (const NamedNode& wanted : row.nodes) {
        eng::Node* node = find(tree, wanted.name);
        if (!node) {
            // Records the failure and goes on, so that one run names every missing node of the
            // file. Skipping the rest also keeps the null pointer away from hasType.
            ADD_FAILURE() << "no node \"" << wanted.name << "\"";
            continue;
        }
        EXPECT_TRUE(hasType(node, wanted.type))
            << "\"" << wanted.name << "\" is not a " << typeName(wanted.type);
        EXPECT_EQ(countNamed(tree, wanted.name), 1)
            << "\"" << wanted.name << "\" is named more than once; the search takes the first";
    }
}

TEST_P(LayoutContent, HasEachAnimationAndFrameTheGamePlays) {
    const LayoutFile& row = GetParam();
    if (row.lastFrameUsed < 0) {
        GTEST_SKIP() << "the game plays no timeline of this file";
    }
    eng::Timeline* timeline = eng::loadTimeline(row.file);
    ASSERT_NE(timeline, nullptr);
    for (const char* name : row.animations) {
        EXPECT_TRUE(timeline->hasAnimation(name)) << "no animation \"" << name << "\"";
    }
    // A lower bound, not an exact length: the main layout asks for frame 60, so a timeline ending
    // at 60 or later passes and one ending at 59 fails.
    EXPECT_GE(timeline->data().lastFrame(), row.lastFrameUsed);
}

// GoogleTest accepts only unique case names of letters, digits and underscores, so a file path
// cannot serve as it stands and goes through caseName.
INSTANTIATE_TEST_SUITE_P(GameLayouts, LayoutContent, ::testing::ValuesIn(LAYOUT_FILES),
                         [](const auto& info) { return caseName(info.param.file); });

// A widget of the main layout that runs another file's timeline must be that file's tree
// embedded, or the timeline finds none of its nodes.
struct TimelineHost {
    // Loaded by itself and run on the node named below, which belongs to the main layout's tree.
    const char* timelineFile = "";
    const char* node = "";
};

// Three rows share one timeline file but name different nodes, because each embedded copy has to
// be checked separately.
const TimelineHost HOSTS[] = {
    {"res/csb/widget/ani_rotate_loop.csb", "ani_rotate_loop_0"},
    {"res/csb/widget/ani_rotate_loop.csb", "ani_rotate_loop_1"},
    {"res/csb/widget/ani_rotate_loop.csb", "ani_rotate_loop_2"},
    {"res/csb/widget/node_rotation.csb", "node_rotation"},
};

// Prints the node too, as the file alone would not tell the first three rows apart.
void PrintTo(const TimelineHost& host, std::ostream* out) {
    *out << host.timelineFile << " on " << host.node;
}

class MainLayoutWidget : public LayoutTest, public ::testing::WithParamInterface<TimelineHost> {};

// The main layout is loaded once per case, and the widget's timeline comes from its own file, as
// in the rows of HOSTS.
TEST_P(MainLayoutWidget, RunsItsTimelineOnNodesThatExist) {
    const TimelineHost& host = GetParam();
    eng::Node* root = eng::loadLayout("res/csb/MainScene.csb");
    ASSERT_NE(root, nullptr);
    eng::Node* widget = find(root, host.node);
    ASSERT_NE(widget, nullptr) << "no node \"" << host.node << "\" in the main layout";
    eng::Timeline* timeline = eng::loadTimeline(host.timelineFile);
    ASSERT_NE(timeline, nullptr);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(root);
    // The action goes on the widget and not on the root: the timeline belongs to the embedded
    // tree, and its tracks are to find their nodes there.
    widget->runAction(timeline);
    eng::Director::shared().runWithScene(scene);
    // The capture starts after loading, so only lines from the two frames count here. Loading
    // these files without a line is checked by LoadsAndAnimatesWithoutALogLine, whose table lists
    // them too.
    eng::LogCapture log;
    runFrames(2);
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
}

// The node serves as the case name because it is unique among the rows, which the timeline file is
// not.
INSTANTIATE_TEST_SUITE_P(GameLayouts, MainLayoutWidget, ::testing::ValuesIn(HOSTS),
                         [](const auto& info) { return std::string(info.param.node); });

// The result and settings popups are attached to the main layout's root before the game looks up
// the tray markers, the coin label and, from the scene, "game_root" and "btn_pause": a popup
// holding one of these names would be found instead of the main layout's node.
class GameScreenTree : public LayoutTest {};

// Builds the tree with all four popups in place: two under the main layout's root, two beside it
// in the scene. Each lookup must then end at the main layout's own node.
TEST_F(GameScreenTree, PopupsShadowNoNameTheGameLooksUpLater) {
    eng::Scene* scene = eng::Scene::create();
    eng::Node* root = eng::loadLayout("res/csb/MainScene.csb");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    std::vector<eng::Node*> popups;
    for (const char* file : {"res/csb/popup_result.csb", "res/csb/popup_set.csb"}) {
        eng::Node* popup = eng::loadLayout(file);
        ASSERT_NE(popup, nullptr) << file;
        // Added after the layout's own children, as a child of the root, so a search from the root
        // covers this popup too.
        root->addChild(popup);
        popups.push_back(popup);
    }
    for (const char* file : {"res/csb/popup_result_new_record.csb", "res/csb/popup_name.csb"}) {
        eng::Node* popup = eng::loadLayout(file);
        ASSERT_NE(popup, nullptr) << file;
        scene->addChild(popup);
        popups.push_back(popup);
    }
    // The starting node decides what can get in the way: a search from the scene may meet any of
    // the four popups, one from the root only the two attached to it.
    const struct {
        eng::Node* from;
        const char* name;
    } lookups[] = {
        {scene, "game_root"}, {scene, "btn_pause"}, {root, "board_center"}, {root, "preBlock0"},
        {root, "preBlock1"},  {root, "preBlock2"},  {root, "lb_ro"},        {root, "Node_head"},
    };
    for (const auto& lookup : lookups) {
        eng::Node* node = find(lookup.from, lookup.name);
        if (!node) {
            ADD_FAILURE() << "no node \"" << lookup.name << "\"";
            continue;
        }
        EXPECT_TRUE(isInside(node, root)) << lookup.name;
        // Being inside the root is not proof enough, since two of the popups hang below it, so
        // each popup is ruled out by itself.
        for (eng::Node* popup : popups) {
            EXPECT_FALSE(isInside(node, popup)) << "\"" << lookup.name << "\" is found in a popup";
        }
    }
}

}  // namespace
}  // namespace layouts_test
