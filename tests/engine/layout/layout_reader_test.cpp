/*
 * Exercises eng::readLayoutDescription, which turns JSON text into a LayoutDescription holding a
 * tree of NodeDescription and an optional timeline, without touching files or building nodes. Two
 * levels of failure run through the tests. Text without a usable root object is refused as a
 * whole, while a bad member, animation, track or keyframe is dropped or replaced with a log line
 * and the rest is kept. Tests on messages create their LogCapture before reading, so that it sees
 * the lines logged by the call.
 */
#include "engine/layout/layout_reader.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace {

using eng::LayoutDescription;
using eng::NodeDescription;

// Parses under the fixed name test.csb, which therefore appears in log lines that tests compare in
// full. A wrong outcome is recorded with the JSON text, and the description is returned all the
// same, so the caller's checks still run.
LayoutDescription read(const std::string& text, bool expectGood = true) {
    LayoutDescription layout;
    EXPECT_EQ(eng::readLayoutDescription(text, "test.csb", layout), expectGood) << text;
    return layout;
}

// Covers the members of the node kinds in one nested file. Members left out must stay empty
// instead of turning into zeros, so that later code can tell "not given" from "given as 0".
TEST(LayoutReader, NestedNodesKeepTheirKindsValuesAndOrder) {
    LayoutDescription layout = read(R"({
        "size": [984, 1688],
        "root": {"name": "Scene", "children": [
            {"type": "sprite", "name": "logo", "tag": 7, "position": [492, 1500],
             "anchor": [0.5, 1], "scale": 2, "rotation": 15, "opacity": 128,
             "color": [255, 0, 10], "visible": false, "z": 3, "frame": "logo.png"},
            {"type": "node", "name": "panel", "size": [600, 400], "scale": [1, 0.5],
             "layout": {"left": 20, "right": null, "vcenter": true, "stretchWidth": true},
             "children": [
                {"type": "button", "name": "btn_ok", "normal": "ok.png", "pressed": "ok_p.png",
                 "disabled": "ok_d.png", "text": "OK", "font": "sans", "fontSize": 30},
                {"type": "textInput", "name": "TextField_name", "placeholder": "name",
                 "maxLength": 12},
                {"type": "loadingBar", "name": "prg", "image": "bar.png", "percent": 40},
                {"type": "bitmapText", "name": "lb_score", "font": "res/fonts/score.fnt",
                 "text": "0"},
                {"type": "layout", "name": "node_rotation", "file": "res/csb/widget/rot.csb"}
             ]}
        ]}
    })");
    EXPECT_EQ(layout.size, eng::Size(984, 1688));
    // A file without a "timeline" member gives an empty optional, not a timeline with no tracks.
    EXPECT_FALSE(layout.timeline.has_value());
    const NodeDescription& root = layout.root;
    // The root has no "type", which makes it a plain node.
    EXPECT_EQ(root.kind, eng::NODE_KIND_NODE);
    EXPECT_EQ(root.name, "Scene");
    ASSERT_EQ(root.children.size(), 2u);

    const NodeDescription& logo = root.children[0];
    EXPECT_EQ(logo.kind, eng::NODE_KIND_SPRITE);
    EXPECT_EQ(logo.tag, 7);
    EXPECT_EQ(logo.position, eng::Vec2(492, 1500));
    EXPECT_EQ(logo.anchor, eng::Vec2(0.5f, 1));
    // A single number scales both axes, so 2 reads as (2, 2); the panel below gives the two axes
    // separately.
    EXPECT_EQ(logo.scale, eng::Vec2(2, 2));
    EXPECT_EQ(logo.rotation, 15.0f);
    EXPECT_EQ(logo.opacity, 128);
    EXPECT_EQ(logo.color, (eng::Color3B{255, 0, 10}));
    EXPECT_EQ(logo.visible, false);
    EXPECT_EQ(logo.z, 3);
    EXPECT_EQ(logo.frame, "logo.png");
    // The logo names a frame but gives no size, and the reader does not fill one in.
    EXPECT_FALSE(logo.size.has_value());

    const NodeDescription& panel = root.children[1];
    EXPECT_EQ(panel.size, eng::Size(600, 400));
    EXPECT_EQ(panel.scale, eng::Vec2(1, 0.5f));
    EXPECT_FALSE(panel.position.has_value());
    // Starts from the defaults and sets only what the file should change. "right" is null in the
    // file, which counts as not set, so it is left alone here.
    eng::EdgeLayout edges;
    edges.left = 20;
    // A plain true for "vcenter" is stored as the number 0, since the member may also be given as
    // a number.
    edges.vcenter = 0;
    edges.stretchWidth = true;
    EXPECT_EQ(panel.layout, edges);

    ASSERT_EQ(panel.children.size(), 5u);
    const NodeDescription& button = panel.children[0];
    EXPECT_EQ(button.kind, eng::NODE_KIND_BUTTON);
    // Joining the three pictures lets one comparison catch a missing or swapped one.
    EXPECT_EQ(button.normal + " " + button.pressed + " " + button.disabled,
              "ok.png ok_p.png ok_d.png");
    EXPECT_EQ(button.text, "OK");
    EXPECT_EQ(button.fontSize, 30.0f);
    EXPECT_EQ(panel.children[1].kind, eng::NODE_KIND_TEXT_INPUT);
    EXPECT_EQ(panel.children[1].placeholder, "name");
    EXPECT_EQ(panel.children[1].maxLength, 12);
    EXPECT_EQ(panel.children[2].kind, eng::NODE_KIND_LOADING_BAR);
    EXPECT_EQ(panel.children[2].image, "bar.png");
    EXPECT_EQ(panel.children[2].percent, 40.0f);
    EXPECT_EQ(panel.children[3].kind, eng::NODE_KIND_BITMAP_TEXT);
    EXPECT_EQ(panel.children[3].font, "res/fonts/score.fnt");
    EXPECT_EQ(panel.children[4].kind, eng::NODE_KIND_LAYOUT);
    EXPECT_EQ(panel.children[4].file, "res/csb/widget/rot.csb");
}

// The first track lists frame 45 before frame 0 on purpose, to show that the reader sorts
// keyframes by frame.
TEST(LayoutReader, TimelineKeepsAnimationsAndSortsKeyframes) {
    LayoutDescription layout = read(R"({
        "root": {},
        "timeline": {"duration": 101,
            "animations": {"in": [0, 45], "out": [46, 100]},
            "tracks": [
                {"node": "panel/title", "property": "scale",
                 "keyframes": [{"frame": 45, "value": [1, 2]},
                               {"frame": 0, "value": 0.5, "ease": "cubicOut"}]},
                {"property": "color", "keyframes": [{"frame": 3, "value": [1, 2, 3]}]},
                {"node": "x", "property": "visible",
                 "keyframes": [{"frame": 0, "value": true, "ease": "constant"}]}
            ]}
    })");
    ASSERT_TRUE(layout.timeline.has_value());
    const eng::TimelineData& timeline = *layout.timeline;
    EXPECT_EQ(timeline.duration, 101);
    // Frames count from 0, so a duration of 101 ends at frame 100, and the "out" range ending
    // there just fits.
    EXPECT_EQ(timeline.lastFrame(), 100);
    EXPECT_EQ(timeline.animations.at("in"), (eng::FrameRange{0, 45}));
    EXPECT_EQ(timeline.animations.at("out"), (eng::FrameRange{46, 100}));
    ASSERT_EQ(timeline.tracks.size(), 3u);
    const eng::Track& scale = timeline.tracks[0];
    EXPECT_EQ(scale.target, "panel/title");
    EXPECT_EQ(scale.property, eng::TRACK_SCALE);
    ASSERT_EQ(scale.keyframes.size(), 2u);
    EXPECT_EQ(scale.keyframes[0].frame, 0);
    // A single scale number fills x and y, as it does on a node, and the unused third slot stays
    // 0.
    EXPECT_EQ(scale.keyframes[0].value, (eng::TrackValue{0.5f, 0.5f, 0}));
    // The ease was written on the keyframe listed second, so finding it here shows that sorting
    // moves a keyframe as a whole.
    EXPECT_EQ(scale.keyframes[0].easing, eng::EASING_CUBIC_OUT);
    EXPECT_EQ(scale.keyframes[1].value, (eng::TrackValue{1, 2, 0}));
    // No "ease" was given for this keyframe, and linear is the default.
    EXPECT_EQ(scale.keyframes[1].easing, eng::EASING_LINEAR);
    // A track without "node" keeps an empty target.
    EXPECT_EQ(timeline.tracks[1].target, "");
    EXPECT_EQ(timeline.tracks[1].keyframes[0].value, (eng::TrackValue{1, 2, 3}));
    // Track values are numbers throughout, so a visibility of true is stored as 1 in the first
    // slot.
    EXPECT_EQ(timeline.tracks[2].keyframes[0].value[0], 1);
}

// Without "duration" the length follows from the highest frame used by either animations or
// keyframes.
TEST(LayoutReader, DurationDefaultsToTheLastFrameUsed) {
    LayoutDescription layout = read(R"({"root": {}, "timeline": {
        "animations": {"all": [0, 30]},
        "tracks": [{"property": "opacity", "keyframes": [{"frame": 60, "value": 0}]}]}})");
    // The keyframe at 60 lies past the animation end at 30, and frames 0 to 60 make 61.
    EXPECT_EQ(layout.timeline->duration, 61);
}

// These texts are refused outright: broken JSON, a top level that is no object, and a root that is
// missing or is an array.
TEST(LayoutReader, FilesThatAreNoLayoutFailWithALogLine) {
    struct Case {
        const char* text;
        const char* logged;
    };
    const Case cases[] = {
        {"", "not valid JSON"},
        {R"({"root": {"name": "a",)", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"size": [10, 10]})", "no \"root\""},
        {R"({"root": [{}]})", "no \"root\""},
    };
    for (const Case& c : cases) {
        eng::LogCapture log;
        LayoutDescription layout;
        // A marker value: a failed read must leave the caller's description as it was, without a
        // half-filled result.
        layout.root.name = "untouched";
        EXPECT_FALSE(eng::readLayoutDescription(c.text, "bad.csb", layout)) << c.text;
        EXPECT_EQ(layout.root.name, "untouched");
        EXPECT_TRUE(log.contains(c.logged)) << c.text;
        EXPECT_TRUE(log.contains("bad.csb")) << c.text;
    }
}

// A member of the wrong type, length or sign is logged and treated as not given, while the node
// and the file still load.
TEST(LayoutReader, WrongTypedMembersAreLoggedAndLeftAtTheirDefault) {
    struct Case {
        const char* member;
        const char* logged;
    };
    const Case cases[] = {
        {R"("name": 5)", "\"name\" should be a string"},
        {R"("tag": 1.5)", "\"tag\" should be an integer"},
        {R"("position": [1])", "\"position\" should be an array of 2 numbers"},
        {R"("position": [1, "2"])", "\"position\" should be an array of 2 numbers"},
        {R"("size": [-1, 3])", "\"size\" should be an array of 2 numbers, not negative"},
        {R"("scale": "big")", "\"scale\" should be a number or an array of 2 numbers"},
        {R"("visible": 1)", "\"visible\" should be true or false"},
        {R"("color": [1, 2])", "\"color\" should be an array of 3 numbers"},
        {R"("layout": [])", "\"layout\" should be an object"},
        {R"("layout": {"left": "10"})", "\"left\" should be a number or null"},
        {R"("layout": {"hcenter": "yes"})", "\"hcenter\" should be true, false or a number"},
        {R"("children": {})", "\"children\" should be an array of nodes"},
        {R"("children": [3])", "child 0 is not a node object"},
    };
    for (const Case& c : cases) {
        eng::LogCapture log;
        // Puts the member into an otherwise empty child, so the tag case becomes {"root":
        // {"children": [{"tag": 1.5}]}}.
        std::string text = std::string(R"({"root": {"children": [{)") + c.member + "}]}}";
        LayoutDescription layout = read(text);
        ASSERT_EQ(layout.root.children.size(), 1u) << text;
        const NodeDescription& node = layout.root.children[0];
        EXPECT_TRUE(log.contains(c.logged)) << text;
        EXPECT_EQ(node.name, "");
        // Each case supplies just one member and that one is bad, so the same check of empty
        // values fits the whole table.
        EXPECT_FALSE(node.tag || node.position || node.size || node.scale || node.visible ||
                     node.color)
            << text;
        // In the case "children": [3] the entry is no object and is dropped, which leaves an empty
        // list.
        EXPECT_TRUE(node.children.empty()) << text;
        // A bad "layout" may leave no layout at all, or one in which only the bad edge was
        // skipped. Either is accepted as long as nothing differs from the defaults.
        if (node.layout) {
            EXPECT_EQ(*node.layout, eng::EdgeLayout{}) << text;
        }
    }
}

// Unlike a value of the wrong type, a number outside 0 to 255 is still used after being moved to
// the nearest limit.
TEST(LayoutReader, OutOfRangeBytesAreClampedWithALogLine) {
    eng::LogCapture log;
    LayoutDescription layout =
        read(R"({"root": {"name": "n", "opacity": 300, "color": [-5, 128.4, 255]}})");
    EXPECT_EQ(layout.root.opacity, 255);
    // The -5 becomes 0, 128.4 loses its fraction and 255, being on the limit, passes unchanged.
    EXPECT_EQ(layout.root.color, (eng::Color3B{0, 128, 255}));
    // The message shows the value as written, 300, not the clamped one, and the path of the node.
    EXPECT_TRUE(log.contains("root/n: \"opacity\" 300 is outside 0 to 255"));
    EXPECT_TRUE(log.contains("\"color\" -5 is outside"));
}

// Unknown names appear at the file, node, timeline, track and keyframe levels, and all are
// gathered into one message.
TEST(LayoutReader, UnknownMembersAreLoggedOnceForTheWholeFile) {
    eng::LogCapture log;
    LayoutDescription layout = read(R"({"author": "me", "root": {"shadow": 1, "children": [
        {"shadow": 2, "type": "sprite"}, {"glow": true}]},
        "timeline": {"fps": 30, "tracks": [{"property": "rotation", "smooth": 1,
            "keyframes": [{"frame": 0, "value": 1, "note": "x"}]}]}})");
    EXPECT_EQ(layout.root.children.size(), 2u);
    // Compares the whole log, so a second line would fail. The names are sorted, and "shadow" is
    // listed once though two nodes use it.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"layout test.csb: ignored unknown members: "
                                                    "author, fps, glow, note, shadow, smooth"});
}

// The counterpart of the test above: the members listed here are all known, so none may be
// reported.
TEST(LayoutReader, MembersThatAreReadAreNotReportedAsUnknown) {
    eng::LogCapture log;
    LayoutDescription layout = read(R"({"root": {"type": "button", "name": "b",
        "enabled": false, "touchEnabled": true, "swallowTouches": false, "hAlign": "left",
        "vAlign": "top", "cascadeOpacity": false, "cascadeColor": true, "weight": 1,
        "outlineColor": [0, 0, 0], "outlineWidth": 2}})");
    EXPECT_EQ(layout.root.name, "b");
    // An empty log also rules out complaints about the types of these values.
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

// A node whose type cannot be used falls back to a plain node instead of vanishing, so its name
// and children stay in the tree.
TEST(LayoutReader, UnknownTypeAndEmbeddedLayoutWithoutFileBecomePlainNodes) {
    eng::LogCapture log;
    LayoutDescription layout = read(R"({"root": {"children": [
        {"type": "particles", "name": "p", "children": [{"name": "kept"}]},
        {"type": "layout", "name": "missing"}]}})");
    ASSERT_EQ(layout.root.children.size(), 2u);
    EXPECT_EQ(layout.root.children[0].kind, eng::NODE_KIND_NODE);
    EXPECT_EQ(layout.root.children[0].children.at(0).name, "kept");
    EXPECT_EQ(layout.root.children[1].kind, eng::NODE_KIND_NODE);
    EXPECT_TRUE(log.contains("unknown type \"particles\""));
    // The node was meant to embed a file but names none; the message gives its path below the
    // root.
    EXPECT_TRUE(log.contains("root/missing: an embedded layout needs a \"file\""));
}

// A fault in the timeline never costs the node tree: in each case read() expects success and the
// root keeps its name.
TEST(LayoutReader, BadTimelinePartsAreDroppedAndTheRestKept) {
    struct Case {
        const char* timeline;
        const char* logged;
    };
    // Cases run from the timeline as a whole down to single keyframes. Limits follow from the
    // duration: with 10 the last frame is 9, so an animation ending at 10 is dropped, and with 5 a
    // keyframe at 9 lies past the last frame 4.
    const Case cases[] = {
        {R"("nope")", "\"timeline\" should be an object"},
        {R"({"duration": 0})", "\"duration\" 0 should be at least 1"},
        {R"({"animations": {"in": [5, 2]}})", "animation \"in\" should be [start, end]"},
        {R"({"animations": {"in": "0-5"}})", "animation \"in\" should be [start, end]"},
        {R"({"duration": 10, "animations": {"out": [0, 10]}})",
         "animation \"out\" ends at frame 10, after the last frame 9"},
        {R"({"tracks": [{"property": "size", "keyframes": [{"frame": 0, "value": 1}]}]})",
         "unknown property \"size\""},
        {R"({"tracks": [{"property": "opacity"}]})", "\"keyframes\" should be an array"},
        {R"({"tracks": [{"property": "opacity", "keyframes": [{"frame": -1, "value": 1}]}]})",
         "\"frame\" should be a whole frame"},
        {R"({"tracks": [{"property": "visible", "keyframes": [{"frame": 0, "value": 1}]}]})",
         "\"value\" should be true or false"},
        {R"({"tracks": [{"property": "position", "keyframes": [{"frame": 0, "value": 1}]}]})",
         "\"value\" should be [x, y]"},
        {R"({"duration": 5, "tracks": [{"property": "rotation",
            "keyframes": [{"frame": 9, "value": 1}]}]})",
         "keyframes after the last frame 4"},
        {R"({"tracks": [7]})", "timeline track 0 is not an object"},
    };
    for (const Case& c : cases) {
        eng::LogCapture log;
        std::string text =
            std::string(R"({"root": {"name": "kept"}, "timeline": )") + c.timeline + "}";
        LayoutDescription layout = read(text);
        EXPECT_EQ(layout.root.name, "kept");
        EXPECT_TRUE(log.contains(c.logged)) << text;
        // The timeline itself may be absent, as "nope" is no object. Where there is one, the bad
        // animation must be gone, and so must a track left without a single good keyframe.
        if (layout.timeline) {
            EXPECT_TRUE(layout.timeline->animations.empty()) << text;
            EXPECT_TRUE(layout.timeline->tracks.empty()) << text;
        }
    }
}

// Shows how much is lost for each fault: an unknown ease is replaced and its keyframe kept, while
// a keyframe without a value is dropped.
TEST(LayoutReader, BadKeyframeIsDroppedAndItsTrackKeepsTheGoodOnes) {
    eng::LogCapture log;
    LayoutDescription layout = read(R"({"root": {}, "timeline": {"tracks": [
        {"property": "rotation", "keyframes": [{"frame": 0, "value": 0, "ease": "bouncy"},
                                               {"frame": 5}, {"frame": 10, "value": 90}]}]}})");
    ASSERT_EQ(layout.timeline->tracks.size(), 1u);
    const eng::Track& track = layout.timeline->tracks[0];
    ASSERT_EQ(track.keyframes.size(), 2u);
    EXPECT_EQ(track.keyframes[0].easing, eng::EASING_LINEAR);
    // The keyframe at frame 5 has no "value", so the one at frame 10 moves up to index 1.
    EXPECT_EQ(track.keyframes[1].frame, 10);
    EXPECT_TRUE(log.contains("unknown ease \"bouncy\"; using linear"));
    // The message counts keyframes by their place in the file, where index 1 is the dropped one.
    EXPECT_TRUE(log.contains("timeline track 0 keyframe 1: \"value\" should be a number"));
}

// A chain of `depth` nodes, each the only child of the one before.
std::string nestedNodes(int depth) {
    // Opens depth - 1 parents, puts an empty node innermost and closes the same number again. A
    // depth of 3 gives {"root": {"children": [{"children": [{}]}]}}, and a depth of 1 gives only
    // the empty root.
    std::string text = R"({"root": )";
    for (int i = 1; i < depth; ++i) {
        text += R"({"children": [)";
    }
    text += "{}";
    for (int i = 1; i < depth; ++i) {
        text += "]}";
    }
    return text + "}";
}

// Counts the given node as level 1 and follows the first child down. That finds the full depth of
// a chain, where no node has a second child.
int depthOf(const NodeDescription& node) {
    int depth = 1;
    for (const NodeDescription* level = &node; !level->children.empty();
         level = &level->children[0]) {
        ++depth;
    }
    return depth;
}

// The root counts as level 1, so a chain of 100 nodes is kept whole and the 101st is the first to
// be skipped.
TEST(LayoutReader, NodesNestedPastOneHundredLevelsAreSkippedWithALogLine) {
    struct Case {
        int depth;
        int kept;
    };
    // The deepest case would overflow the stack of a reader that followed it.
    const Case cases[] = {{100, 100}, {101, 100}, {200000, 100}};
    for (const Case& c : cases) {
        eng::LogCapture log;
        LayoutDescription layout = read(nestedNodes(c.depth));
        EXPECT_EQ(depthOf(layout.root), c.kept) << c.depth;
        // The message must appear exactly when something was cut: a chain of 100 has to stay
        // silent, the longer ones must be reported.
        EXPECT_EQ(log.contains("nested deeper than 100 levels"), c.depth > c.kept) << c.depth;
    }
}

// A timeline reaching frame 2147483647 would need a duration of 2147483648, one more than a 32-bit
// int can hold.
TEST(LayoutReader, FrameOnTheLargestIntLiesBeyondTheLongestTimeline) {
    const char* timelines[] = {
        R"({"tracks": [{"property": "opacity", "keyframes": [{"frame": 0, "value": 0},
            {"frame": 2147483647, "value": 255}]}]})",
        R"({"animations": {"all": [0, 2147483647]}})",
    };
    for (const char* timeline : timelines) {
        eng::LogCapture log;
        LayoutDescription layout =
            read(std::string(R"({"root": {}, "timeline": )") + timeline + "}");
        ASSERT_TRUE(layout.timeline) << timeline;
        // The duration stops at the largest int instead of wrapping to a negative number, which
        // makes 2147483646 the last frame.
        EXPECT_EQ(layout.timeline->duration, 2147483647) << timeline;
        // The animation in the second timeline ends one frame past that limit, so it is dropped
        // like any other that runs too long.
        EXPECT_TRUE(layout.timeline->animations.empty()) << timeline;
        EXPECT_TRUE(log.contains("after the last frame 2147483646")) << timeline;
    }
}

}  // namespace
