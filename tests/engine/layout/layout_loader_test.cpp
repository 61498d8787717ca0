/*
 * Exercises eng::loadLayout and eng::loadTimeline end to end. A test writes JSON under the
 * fixture's temporary resource root, loads it by its path relative to that root, and inspects the
 * node tree, the timeline or the captured log. Sprite frames are registered by hand before a load,
 * so pictures resolve without image files. Parsed files stay cached between calls, failures
 * included, so what a test writes under a name before its first load decides every later load of
 * that name. The fixture empties that cache around each test, which lets several tests reuse a
 * name such as a.csb.
 */
#include "engine/layout/layout_loader.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/layout/timeline.h"
#include "engine/scene/sprite.h"
#include "engine/ui/bitmap_label.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text_input.h"
#include "engine/ui/text_label.h"
#include "layout_fixture.h"

namespace {

using eng::Node;

// Finds a direct child by name and casts it to the expected type. ASSERT macros need a function
// returning void, so this uses EXPECT and carries on: a null parent, a missing child or a wrong
// type records a failure and gives null. A missing child records two, since dynamic_cast of null
// is null as well.
template <class T>
T* child(Node* parent, const char* name) {
    Node* found = parent ? parent->getChildByName(name) : nullptr;
    EXPECT_NE(found, nullptr) << "no child " << name;
    T* typed = dynamic_cast<T*>(found);
    EXPECT_NE(typed, nullptr) << name << " has the wrong type";
    return typed;
}

// TEST_F takes the suite name from the fixture class, so this empty subclass gives these tests
// their own suite while sharing the setup.
class LayoutLoader : public LayoutFiles {};

// One file holds many node kinds, with some members given and others left out, so that both the
// values read and the defaults are checked on real nodes.
TEST_F(LayoutLoader, NestedNamedNodesLoadIntoTheSameTree) {
    // The frames have three different sizes, so a content size checked below shows which frame it
    // came from.
    addFrame("logo.png", 40, 20);
    addFrame("ok.png", 120, 60);
    addFrame("bar.png", 300, 10);
    write("res/csb/All.csb", R"({
      "size": [984, 1688],
      "root": {"name": "Scene", "children": [
        {"type": "sprite", "name": "logo", "frame": "logo.png", "tag": 7, "position": [492, 1500],
         "anchor": [0.5, 1], "scale": [2, 3], "rotation": 15, "opacity": 128,
         "color": [255, 0, 10], "visible": false, "z": 3},
        {"name": "Node_position", "position": [10, 20], "children": [
          {"type": "button", "name": "btn_agree", "normal": "ok.png", "text": "OK",
           "fontSize": 30, "enabled": false},
          {"type": "image", "name": "9pat_popup_1", "frame": "ok.png", "size": [500, 400],
           "touchEnabled": true},
          {"type": "panel", "name": "shield", "size": [984, 1688], "touchEnabled": true,
           "swallowTouches": false},
          {"type": "text", "name": "txt_warning", "text": "hello", "fontSize": 40,
           "hAlign": "center", "vAlign": "bottom", "weight": 2, "outlineColor": [29, 31, 77],
           "outlineWidth": 6},
          {"type": "text", "name": "txt_outlined", "text": "+5", "outlineWidth": 3},
          {"type": "bitmapText", "name": "lb_score", "text": "120", "hAlign": "right"},
          {"type": "loadingBar", "name": "prg", "frame": "bar.png", "percent": 40},
          {"type": "textInput", "name": "TextField_id", "placeholder": "id", "maxLength": 18,
           "text": "1234", "fontSize": 28}
        ]}
      ]}
    })");
    eng::LogCapture log;
    Node* root = eng::loadLayout("res/csb/All.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "Scene");
    // The root node has no "size" of its own here; this one comes from the top level of the file.
    EXPECT_EQ(root->contentSize(), eng::Size(984, 1688));
    ASSERT_EQ(root->childCount(), 2u);

    auto* logo = child<eng::Sprite>(root, "logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->spriteFrame(), eng::SpriteFrameCache::shared().find("logo.png"));
    // The content size is that of the frame, 40 by 20, before the scale of 2 and 3 is applied.
    EXPECT_EQ(logo->contentSize(), eng::Size(40, 20));
    EXPECT_EQ(logo->tag(), 7);
    EXPECT_EQ(logo->position(), eng::Vec2(492, 1500));
    EXPECT_EQ(logo->anchorPoint(), eng::Vec2(0.5f, 1));
    EXPECT_EQ(logo->scaleX(), 2);
    EXPECT_EQ(logo->scaleY(), 3);
    EXPECT_EQ(logo->rotation(), 15);
    EXPECT_EQ(logo->opacity(), 128);
    EXPECT_EQ(logo->color(), (eng::Color3B{255, 0, 10}));
    EXPECT_FALSE(logo->isVisible());
    EXPECT_EQ(logo->localZOrder(), 3);

    Node* holder = root->getChildByName("Node_position");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->position(), eng::Vec2(10, 20));
    std::vector<std::string> names;
    for (Node* node : holder->children()) {
        names.push_back(node->name());
    }
    // None of these children has a "z", so they must stand in the order the file lists them.
    EXPECT_EQ(names, (std::vector<std::string>{"btn_agree", "9pat_popup_1", "shield", "txt_warning",
                                               "txt_outlined", "lb_score", "prg", "TextField_id"}));

    auto* button = child<eng::Button>(holder, "btn_agree");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->normalImage().frame(), eng::SpriteFrameCache::shared().find("ok.png"));
    // No "size" is given, so the button takes that of its normal picture.
    EXPECT_EQ(button->contentSize(), eng::Size(120, 60));
    EXPECT_EQ(button->titleText(), "OK");
    EXPECT_FALSE(button->isEnabled());

    auto* image = child<eng::ImageView>(holder, "9pat_popup_1");
    ASSERT_NE(image, nullptr);
    // Here an explicit "size" wins over the 120 by 60 of the same ok.png frame.
    EXPECT_EQ(image->contentSize(), eng::Size(500, 400));
    EXPECT_TRUE(image->isTouchEnabled());
    // The file says nothing about swallowing for this image, so this pins the default; the shield
    // below turns it off explicitly.
    EXPECT_TRUE(image->isSwallowTouches());

    auto* shield = child<eng::Widget>(holder, "shield");
    ASSERT_NE(shield, nullptr);
    EXPECT_TRUE(shield->isTouchEnabled());
    EXPECT_FALSE(shield->isSwallowTouches());

    auto* text = child<eng::TextLabel>(holder, "txt_warning");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->string(), "hello");
    EXPECT_EQ(text->fontSize(), 40);
    EXPECT_EQ(text->horizontalAlignment(), eng::TEXT_ALIGN_CENTER);
    EXPECT_EQ(text->verticalAlignment(), eng::TEXT_VALIGN_BOTTOM);
    EXPECT_EQ(text->weight(), 2);
    EXPECT_EQ(text->outlineWidth(), 6);
    // The file gives three colour components, and the alpha is filled in as 255.
    EXPECT_EQ(text->outlineColor(), (eng::Color4B{29, 31, 77, 255}));
    auto* outlined = child<eng::TextLabel>(holder, "txt_outlined");
    ASSERT_NE(outlined, nullptr);
    // This label leaves out both weight and outline colour, so the defaults show next to the
    // explicit values of txt_warning.
    EXPECT_EQ(outlined->weight(), 0);
    EXPECT_EQ(outlined->outlineWidth(), 3);
    EXPECT_EQ(outlined->outlineColor(), (eng::Color4B{0, 0, 0, 255})) << "black by default";

    auto* score = child<eng::BitmapLabel>(holder, "lb_score");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->string(), "120");
    EXPECT_EQ(score->alignment(), eng::TEXT_ALIGN_RIGHT);

    auto* bar = child<eng::LoadingBar>(holder, "prg");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->percent(), 40);
    // The percentage does not shrink the node: at 40 percent the bar still has the full 300 by 10
    // of its frame.
    EXPECT_EQ(bar->contentSize(), eng::Size(300, 10));

    auto* input = child<eng::TextInput>(holder, "TextField_id");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->placeholder(), "id");
    EXPECT_EQ(input->maxLength(), 18);
    EXPECT_EQ(input->text(), "1234");
}

// Opacity cascades to children by default and colour does not. The second child reverses both
// flags, which shows that each is read on its own.
TEST_F(LayoutLoader, TreesFadeAsAWholeButDoNotDyeTheirParts) {
    write("a.csb", R"({"root": {"children": [
        {"name": "plain"}, {"name": "dyeing", "cascadeColor": true, "cascadeOpacity": false}]}})");
    Node* root = eng::loadLayout("a.csb");
    ASSERT_NE(root, nullptr);
    Node* plain = root->getChildByName("plain");
    EXPECT_TRUE(plain->isCascadeOpacityEnabled());
    EXPECT_FALSE(plain->isCascadeColorEnabled());
    Node* dyeing = root->getChildByName("dyeing");
    EXPECT_FALSE(dyeing->isCascadeOpacityEnabled());
    EXPECT_TRUE(dyeing->isCascadeColorEnabled());
}

// A missing picture costs only the picture: the node is still built, whether it was named through
// "frame" or "image".
TEST_F(LayoutLoader, MissingPicturesLeaveNodesWithoutOneAndALogLine) {
    write("a.csb", R"({"root": {"children": [
        {"type": "sprite", "name": "s", "frame": "gone.png"},
        {"type": "sprite", "name": "sized", "image": "gone_too.png", "size": [30, 30]}]}})");
    eng::LogCapture log;
    Node* root = eng::loadLayout("a.csb");
    ASSERT_NE(root, nullptr);
    auto* sprite = child<eng::Sprite>(root, "s");
    EXPECT_EQ(sprite->spriteFrame(), nullptr);
    // With neither a frame nor a "size" there is nothing to take a size from, so it stays zero.
    EXPECT_EQ(sprite->contentSize(), eng::Size(0, 0));
    // An explicit size does not depend on the picture, so it survives the failed lookup.
    EXPECT_EQ(child<eng::Sprite>(root, "sized")->contentSize(), eng::Size(30, 30));
    EXPECT_TRUE(log.contains("node \"s\": no sprite frame or image \"gone.png\""));
    EXPECT_TRUE(log.contains("node \"sized\": no sprite frame or image \"gone_too.png\""));
}

// Both loaders must return null for the same bad file. The table separates a file that does not
// exist from one that exists but is empty.
TEST_F(LayoutLoader, UnusableFilesGiveNullAndALogLine) {
    struct Case {
        const char* name;
        const char* text;  // null: no such file
        const char* logged;
    };
    const Case cases[] = {
        {"missing.csb", nullptr, "layout missing.csb: no such file"},
        {"empty.csb", "", "not valid JSON"},
        {"cut.csb", R"({"root": {"children": [)", "not valid JSON"},
        {"list.csb", "[]", "not a JSON object"},
        {"rootless.csb", R"({"size": [1, 1]})", "no \"root\" node object"},
    };
    for (const Case& c : cases) {
        if (c.text) {
            write(c.name, c.text);
        }
        // Two cases expect the same "not valid JSON" text, so each has its own capture and cannot
        // pass on a line logged by the other.
        eng::LogCapture log;
        EXPECT_EQ(eng::loadLayout(c.name), nullptr) << c.name;
        EXPECT_EQ(eng::loadTimeline(c.name), nullptr) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name;
    }
}

// The timeline is optional: leaving it out makes only loadTimeline return null, and the tree still
// loads.
TEST_F(LayoutLoader, FileWithoutTimelineHasATreeButNoTimeline) {
    write("still.csb", R"({"root": {"name": "still"}})");
    eng::LogCapture log;
    EXPECT_NE(eng::loadLayout("still.csb"), nullptr);
    EXPECT_EQ(eng::loadTimeline("still.csb"), nullptr);
    EXPECT_TRUE(log.contains("layout still.csb: has no timeline"));
}

// The parsed description is what is cached, not the nodes: two loads give different root objects
// built from the same content.
TEST_F(LayoutLoader, EachFileIsReadOnceAndEveryLoadBuildsANewTree) {
    write("once.csb", R"({"root": {"name": "first"}, "timeline": {"duration": 10}})");
    Node* first = eng::loadLayout("once.csb");
    // Rewriting the file after the first load makes a second read visible, since the name would
    // become "second".
    write("once.csb", R"({"root": {"name": "second"}})");
    Node* again = eng::loadLayout("once.csb");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(first, again);
    EXPECT_EQ(again->name(), "first");
    // The rewritten file has no timeline, so a result here must come from the content that
    // loadLayout cached; both loaders share one cache.
    ASSERT_NE(eng::loadTimeline("once.csb"), nullptr);

    // A failure is remembered too: the file is not read again.
    write("bad.csb", "{");
    EXPECT_EQ(eng::loadLayout("bad.csb"), nullptr);
    write("bad.csb", R"({"root": {}})");
    EXPECT_EQ(eng::loadLayout("bad.csb"), nullptr);
}

// An embedding node and the root of the embedded file become one node, which then serves as the
// target for the embedded file's own timeline.
TEST_F(LayoutLoader, EmbeddedLayoutBringsItsTreeForItsOwnTimeline) {
    write("res/csb/widget/node_rotation.csb", R"({
      "root": {"name": "rotation_root", "position": [5, 5], "opacity": 200, "children": [
        {"type": "panel", "name": "btn_rotation"}, {"name": "lamp"}]},
      "timeline": {"animations": {"to_on": [0, 10]}, "tracks": [
        {"node": "lamp", "property": "opacity",
         "keyframes": [{"frame": 0, "value": 0}, {"frame": 10, "value": 255}]}]}})");
    write("res/csb/Main.csb", R"({"root": {"children": [
        {"type": "layout", "name": "node_rotation", "file": "res/csb/widget/node_rotation.csb",
         "position": [700, 300], "children": [{"name": "extra"}]}]}})");
    Node* root = eng::loadLayout("res/csb/Main.csb");
    ASSERT_NE(root, nullptr);
    // The merged node answers to the embedding name, not to "rotation_root".
    Node* rotation = root->getChildByName("node_rotation");
    ASSERT_NE(rotation, nullptr);
    // The embedding node's members win; the embedded root keeps the rest.
    EXPECT_EQ(rotation->position(), eng::Vec2(700, 300));
    EXPECT_EQ(rotation->opacity(), 200);
    std::vector<std::string> names;
    for (Node* node : rotation->children()) {
        names.push_back(node->name());
    }
    // The embedded file's children come first, followed by those the embedding node adds.
    EXPECT_EQ(names, (std::vector<std::string>{"btn_rotation", "lamp", "extra"}));

    // Actions advance with the running scene, so the tree must be in it before frames are stepped.
    scene_->addChild(root);
    eng::Timeline* timeline = eng::loadTimeline("res/csb/widget/node_rotation.csb");
    ASSERT_NE(timeline, nullptr);
    // The track names its target "lamp" relative to the node running the timeline, so it has to
    // run on the merged node, not on the root of Main.csb.
    rotation->runAction(timeline);
    timeline->play("to_on", false);
    // Ten steps of 1/60 second take "to_on" from frame 0 to its end at frame 10, where the opacity
    // key is 255.
    for (int i = 0; i < 10; ++i) {
        eng::Director::shared().frame(1.0f / 60);
    }
    EXPECT_EQ(rotation->getChildByName("lamp")->opacity(), 255);
}

// a.csb embeds b.csb, which embeds a.csb again. The load must end at that second a.csb instead of
// recursing without limit.
TEST_F(LayoutLoader, FilesThatEmbedThemselvesAreCutShort) {
    write("a.csb", R"({"root": {"name": "a", "children": [
        {"type": "layout", "name": "b", "file": "b.csb"}]}})");
    write("b.csb", R"({"root": {"children": [
        {"type": "layout", "name": "loop", "file": "a.csb"},
        {"type": "layout", "name": "nowhere", "file": "none.csb"}]}})");
    eng::LogCapture log;
    Node* root = eng::loadLayout("a.csb");
    ASSERT_NE(root, nullptr);
    Node* b = root->getChildByName("b");
    ASSERT_NE(b, nullptr);
    Node* loop = b->getChildByName("loop");
    ASSERT_NE(loop, nullptr);
    // The node that would close the circle is kept under its own name, only without children.
    EXPECT_TRUE(loop->children().empty());
    EXPECT_NE(b->getChildByName("nowhere"), nullptr);
    // The messages name b.csb, the file holding the faulty reference, although the load began with
    // a.csb.
    EXPECT_TRUE(log.contains("layout b.csb: \"a.csb\" embeds itself; left empty"));
    EXPECT_TRUE(log.contains("layout b.csb: cannot embed \"none.csb\"; left empty"));
}

}  // namespace
