/*
 * Checks that a loaded tree is rearranged by its layout rules when the root is given a new size.
 * The parameterized test writes one popup file, loads it, lays it out for a taller or a wider
 * screen and looks up one node by path to compare its position and size. The remaining tests cover
 * the layout done during loading, embedded files, and nodes that carry no rules because code
 * created them. The fixture supplies a fresh resource root, so a file must be written before it is
 * loaded.
 */
#include "engine/layout/lay_out.h"

#include <gtest/gtest.h>

#include <cctype>

#include "engine/layout/layout_loader.h"
#include "layout_fixture.h"

namespace {

using eng::Node;
using eng::Size;
using eng::Vec2;

// The worked example of the format's documentation, with a stretched bar whose button keeps to
// its right end and a badge that has no rule.
const char* const POPUP = R"({
  "size": [984, 1688],
  "root": {"name": "popup", "children": [
    {"name": "dim", "size": [984, 1688], "anchor": [0, 0],
     "layout": {"stretchWidth": true, "stretchHeight": true}},
    {"name": "btn_close", "anchor": [0.5, 0.5], "size": [80, 80], "position": [924, 1628],
     "layout": {"right": 20, "top": 20}},
    {"name": "panel", "anchor": [0.5, 0.5], "size": [800, 600], "scale": 0.9,
     "position": [492, 844], "layout": {"hcenter": true, "vcenter": 50}},
    {"name": "bar", "anchor": [0, 1], "size": [944, 100], "position": [20, 1688],
     "layout": {"left": 20, "right": 20, "top": 0, "stretchWidth": true}, "children": [
      {"name": "btn_bar", "anchor": [1, 0.5], "size": [60, 60], "position": [944, 50],
       "layout": {"right": 0}},
      {"name": "badge", "position": [30, 50]}]}
  ]}
})";

// One node's expected result on one screen. The path starts below the root, and the position is
// relative to the node's own parent, not to the screen.
struct Placement {
    Size screen;
    const char* node;
    Vec2 position;
    Size size;
};

// Takes the parameter interface rather than TestWithParam, because LayoutFiles already derives
// from Test and a second Test base would be ambiguous.
class LayOut : public LayoutFiles, public ::testing::WithParamInterface<Placement> {
  protected:
    // Follows names separated by slashes, one child per step, and returns null as soon as a step
    // has no match. For "bar/btn_bar" the first step takes characters 0 to 2 and restarts at 4. An
    // empty path gives the root itself.
    Node* find(Node* root, const std::string& path) {
        Node* node = root;
        std::size_t start = 0;
        while (node && start < path.size()) {
            std::size_t slash = path.find('/', start);
            std::size_t end = slash == std::string::npos ? path.size() : slash;
            node = node->getChildByName(path.substr(start, end - start));
            start = end + 1;
        }
        return node;
    }
};

TEST_P(LayOut, MovesEdgeAnchoredAndStretchedNodes) {
    const Placement& expected = GetParam();
    write("popup.csb", POPUP);
    Node* root = eng::loadLayout("popup.csb");
    ASSERT_NE(root, nullptr);
    eng::layOut(root, expected.screen);
    EXPECT_EQ(root->contentSize(), expected.screen);
    Node* node = find(root, expected.node);
    ASSERT_NE(node, nullptr) << expected.node;
    EXPECT_EQ(node->position(), expected.position) << expected.node;
    EXPECT_EQ(node->contentSize(), expected.size) << expected.node;

    // Laying out again for the same size changes nothing.
    eng::layOut(root, expected.screen);
    // Positions must come from the rules and not from adding the growth: btn_close moved from 1628
    // to 1940 as the height grew by 312, and a second shift would put it at 2252.
    EXPECT_EQ(node->position(), expected.position) << expected.node;
    EXPECT_EQ(node->contentSize(), expected.size) << expected.node;
}

const Size TALL{984, 2000};
const Size WIDE{1200, 1688};

// The popup is designed for 984 by 1688, so each screen changes one axis. On TALL, btn_close lands
// at y = 2000 - 20 - 40 = 1940 and panel at 1000 + 50 = 1050. On WIDE, bar gets 1200 - 20 - 20 =
// 1160. The panel's size stays 800 by 600 because content size leaves out its scale of 0.9.
INSTANTIATE_TEST_SUITE_P(
    Screens, LayOut,
    ::testing::Values(Placement{TALL, "dim", {0, 0}, {984, 2000}},
                      Placement{TALL, "btn_close", {924, 1940}, {80, 80}},
                      Placement{TALL, "panel", {492, 1050}, {800, 600}},
                      Placement{TALL, "bar", {20, 2000}, {944, 100}},
                      Placement{TALL, "bar/btn_bar", {944, 50}, {60, 60}},
                      Placement{TALL, "bar/badge", {30, 50}, {0, 0}},
                      Placement{WIDE, "dim", {0, 0}, {1200, 1688}},
                      Placement{WIDE, "btn_close", {1140, 1628}, {80, 80}},
                      Placement{WIDE, "panel", {600, 894}, {800, 600}},
                      Placement{WIDE, "bar", {20, 1688}, {1160, 100}},
                      // A stretched parent's children are placed in its new size.
                      Placement{WIDE, "bar/btn_bar", {1160, 50}, {60, 60}},
                      Placement{WIDE, "bar/badge", {30, 50}, {0, 0}}),
    [](const ::testing::TestParamInfo<Placement>& info) {
        // The screen prefix keeps the names of the same node apart, and the slash of a path
        // becomes an underscore: Tall_bar_btn_bar.
        std::string name = info.param.screen == TALL ? "Tall_" : "Wide_";
        for (const char* c = info.param.node; *c; ++c) {
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });

TEST_F(LayoutFiles, LoadedTreeIsLaidOutForItsOwnSize) {
    write("a.csb", R"({"size": [400, 300], "root": {"children": [
        {"name": "corner", "position": [1, 1], "layout": {"right": 0, "top": 0}}]}})");
    Node* root = eng::loadLayout("a.csb");
    ASSERT_NE(root, nullptr);
    // No layOut call comes first: loading alone must apply the rules and override the position [1,
    // 1] from the file.
    EXPECT_EQ(root->getChildByName("corner")->position(), Vec2(400, 300));
}

TEST_F(LayoutFiles, EmbeddedFilesKeepTheirRulesInsideTheEmbeddingTree) {
    write("widget.csb", R"({"size": [100, 100], "root": {"children": [
        {"name": "edge", "layout": {"right": 10}}]}})");
    write("main.csb", R"({"size": [984, 1688], "root": {"children": [
        {"type": "layout", "name": "holder", "file": "widget.csb",
         "layout": {"stretchWidth": true}}]}})");
    Node* root = eng::loadLayout("main.csb");
    ASSERT_NE(root, nullptr);
    eng::layOut(root, Size(1200, 1688));
    Node* holder = root->getChildByName("holder");
    // The width follows the stretch rule, while the height of 100 comes from the embedded file's
    // own size.
    EXPECT_EQ(holder->contentSize(), Size(1200, 100));
    // The inner rule measures from the stretched holder, 1200 - 10 = 1190, and not from the 100
    // the widget was designed for.
    EXPECT_EQ(holder->getChildByName("edge")->position(), Vec2(1190, 0));
}

TEST_F(LayoutFiles, NodesOutsideAnyLayoutOnlyTakeTheSize) {
    Node* root = Node::create();
    Node* child = Node::create();
    child->setPosition(Vec2(5, 6));
    root->addChild(child);
    eng::layOut(root, Size(300, 200));
    EXPECT_EQ(root->contentSize(), Size(300, 200));
    EXPECT_EQ(child->position(), Vec2(5, 6));
    // A null root must be accepted; the call passes by returning without a crash.
    eng::layOut(nullptr, Size(1, 1));
}

TEST_F(LayoutFiles, GameNodesAddedToALoadedTreeKeepTheirPlace) {
    write("a.csb", R"({"size": [400, 300], "root": {"children": [
        {"name": "edge", "layout": {"left": 0}}]}})");
    Node* root = eng::loadLayout("a.csb");
    ASSERT_NE(root, nullptr);
    Node* added = Node::create();
    added->setPosition(Vec2(77, 88));
    // Added after loading, so no rule from the file belongs to this node and a new layout size
    // must not move it.
    root->addChild(added);
    eng::layOut(root, Size(800, 600));
    EXPECT_EQ(added->position(), Vec2(77, 88));
}

}  // namespace
