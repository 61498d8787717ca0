/*
 * Reads the JSON text of a layout file into a LayoutDescription and forgives most mistakes in it.
 * Text that does not parse, a file that is not an object and a file without a root node object are
 * refused; elsewhere a bad member is logged and left empty, or the track, keyframe, animation or
 * child holding it is dropped. Nodes are read first, recursively, then the timeline, whose
 * duration may depend on its tracks and animations. Member names that are not known are gathered
 * on the way and logged together at the end.
 */
#include "engine/layout/layout_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "engine/core/log.h"
#include "engine/files/json_document.h"

namespace eng {

namespace {

using Json = rapidjson::Value;

struct NamedKind {
    std::string_view name;
    NodeKind kind;
};

// Names are matched exactly, capitals included: "bitmapText" is found, "BitmapText" is an unknown
// type and becomes a plain node.
constexpr NamedKind NODE_KINDS[] = {
    {"node", NODE_KIND_NODE},
    {"panel", NODE_KIND_PANEL},
    {"sprite", NODE_KIND_SPRITE},
    {"image", NODE_KIND_IMAGE},
    {"button", NODE_KIND_BUTTON},
    {"text", NODE_KIND_TEXT},
    {"bitmapText", NODE_KIND_BITMAP_TEXT},
    {"loadingBar", NODE_KIND_LOADING_BAR},
    {"textInput", NODE_KIND_TEXT_INPUT},
    {"layout", NODE_KIND_LAYOUT},
};

// One allowed spelling and the value it stands for. readChoice uses an array of these both to look
// a name up and to list the allowed names in its log line, in array order.
template <class T>
struct Choice {
    std::string_view name;
    T value;
};

constexpr Choice<TextHAlignment> H_ALIGNMENTS[] = {
    {"left", TEXT_ALIGN_LEFT}, {"center", TEXT_ALIGN_CENTER}, {"right", TEXT_ALIGN_RIGHT}};
constexpr Choice<TextVAlignment> V_ALIGNMENTS[] = {
    {"top", TEXT_VALIGN_TOP}, {"center", TEXT_VALIGN_CENTER}, {"bottom", TEXT_VALIGN_BOTTOM}};

// Real layouts nest a handful of levels. The reader, the builder and the tree's own walks all
// recurse once per level, so a file nested thousands deep would overflow the stack.
constexpr int MAX_NODE_DEPTH = 100;

// These sets exist only for the report of unknown members; reading does not consult them. A member
// that gains a reader must be added to its set as well, or files using it are told it was ignored
// although it was read.
const std::set<std::string_view> FILE_MEMBERS = {"size", "root", "timeline"};
// One set serves every kind of node, so a member that means nothing to a kind, such as "text" on a
// sprite, is read and not reported.
const std::set<std::string_view> NODE_MEMBERS = {
    "type",     "name",           "tag",          "position",     "anchor",         "size",
    "scale",    "rotation",       "opacity",      "color",        "visible",        "z",
    "frame",    "image",          "normal",       "pressed",      "disabled",       "font",
    "fontSize", "text",           "placeholder",  "maxLength",    "percent",        "file",
    "layout",   "children",       "enabled",      "touchEnabled", "swallowTouches", "hAlign",
    "vAlign",   "cascadeOpacity", "cascadeColor", "weight",       "outlineColor",   "outlineWidth",
};
const std::set<std::string_view> EDGE_MEMBERS = {
    "left", "right", "top", "bottom", "hcenter", "vcenter", "stretchWidth", "stretchHeight",
};
const std::set<std::string_view> TIMELINE_MEMBERS = {"duration", "animations", "tracks"};
const std::set<std::string_view> TRACK_MEMBERS = {"node", "property", "keyframes"};
const std::set<std::string_view> KEYFRAME_MEMBERS = {"frame", "value", "ease"};

// Serves one file: the unknown names gather in it from the first member to the final report, and
// each log line carries its source name.
class Reader {
  public:
    explicit Reader(const std::string& source) : source_(source) {}

    // Works on a local result and moves it to `out` at the very end, so `out` is untouched when
    // this returns false.
    bool readFile(const Json& json, LayoutDescription& out) {
        if (!json.IsObject()) {
            logf("layout %s: the file is not a JSON object", source_.c_str());
            return false;
        }
        noteUnknown(json, FILE_MEMBERS);
        const Json* root = member(json, "root");
        if (!root || !root->IsObject()) {
            logf("layout %s: no \"root\" node object", source_.c_str());
            return false;
        }
        LayoutDescription result;
        // Read before the file's size, because the root's own size is the fallback for it: a file
        // without "size" whose root says [640, 960] becomes 640 x 960. With neither, the size
        // keeps its default.
        readNode(*root, "root", 1, result.root);
        if (std::optional<Size> size = readSize(json, "size", "file")) {
            result.size = *size;
        } else if (result.root.size) {
            result.size = *result.root.size;
        }
        if (const Json* timeline = member(json, "timeline")) {
            if (timeline->IsObject()) {
                result.timeline = readTimeline(*timeline);
            } else {
                wrongType("file", "timeline", "an object");
            }
        }
        // Has to come after the nodes and the timeline, since both add to the unknown names.
        reportUnknown();
        out = std::move(result);
        return true;
    }

  private:
    // Null means the member is absent. A member written as JSON null is present and comes back as
    // a value, so most readers report it as a wrong type; readEdge and readCentre accept it.
    // `object` must be a JSON object, and the pointer is good only while the document lives.
    const Json* member(const Json& object, const char* name) {
        auto found = object.FindMember(name);
        return found == object.MemberEnd() ? nullptr : &found->value;
    }

    // Notes the name without its place, so the same misspelling on fifty nodes is reported once.
    void noteUnknown(const Json& object, const std::set<std::string_view>& known) {
        for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
            std::string_view name(it->name.GetString(), it->name.GetStringLength());
            if (!known.contains(name)) {
                unknown_.insert(std::string(name));
            }
        }
    }

    void reportUnknown() {
        if (unknown_.empty()) {
            return;
        }
        std::string names;
        for (const std::string& name : unknown_) {
            // The separator is added before each name but the first: "colour" and "postion" become
            // "colour, postion".
            names += names.empty() ? "" : ", ";
            names += name;
        }
        logf("layout %s: ignored unknown members: %s", source_.c_str(), names.c_str());
    }

    // Only logs. The default it speaks of comes from the caller, which returns nothing, so that
    // the field stays empty or takes a value_or.
    void wrongType(const std::string& where, const char* name, const char* expected) {
        logf("layout %s: %s: \"%s\" should be %s; using the default", source_.c_str(),
             where.c_str(), name, expected);
    }

    // The pattern the typed readers share: an absent member gives nothing silently, a wrong one
    // gives nothing and a log line. The caller cannot tell the two apart and need not.
    std::optional<float> readNumber(const Json& object, const char* name,
                                    const std::string& where) {
        const Json* value = member(object, name);
        if (!value) {
            return std::nullopt;
        }
        if (!value->IsNumber()) {
            wrongType(where, name, "a number");
            return std::nullopt;
        }
        return value->GetFloat();
    }

    std::optional<int> readInt(const Json& object, const char* name, const std::string& where) {
        const Json* value = member(object, name);
        if (!value) {
            return std::nullopt;
        }
        // Does not round: 1.5 is refused, and so is a whole number too large for an int, such as
        // 3000000000.
        if (!value->IsInt()) {
            wrongType(where, name, "an integer");
            return std::nullopt;
        }
        return value->GetInt();
    }

    std::optional<bool> readBool(const Json& object, const char* name, const std::string& where) {
        const Json* value = member(object, name);
        if (!value) {
            return std::nullopt;
        }
        if (!value->IsBool()) {
            wrongType(where, name, "true or false");
            return std::nullopt;
        }
        return value->GetBool();
    }

    std::optional<std::string> readString(const Json& object, const char* name,
                                          const std::string& where) {
        const Json* value = member(object, name);
        if (!value) {
            return std::nullopt;
        }
        if (!value->IsString()) {
            wrongType(where, name, "a string");
            return std::nullopt;
        }
        // Built with the length because a JSON string may contain a zero character, at which a
        // plain C string would end.
        return std::string(value->GetString(), value->GetStringLength());
    }

    // One of a few names.
    template <class T, std::size_t N>
    std::optional<T> readChoice(const Json& object, const char* name, const Choice<T> (&choices)[N],
                                const std::string& where) {
        // A value that is not a string has already been logged by readString, so nothing is added
        // here.
        std::optional<std::string> text = readString(object, name, where);
        if (!text) {
            return std::nullopt;
        }
        for (const Choice<T>& choice : choices) {
            if (choice.name == *text) {
                return choice.value;
            }
        }
        // Gathers the allowed names for the log line: for hAlign it ends as "left", "center",
        // "right", each in its quotes, with a comma before each but the first.
        std::string expected;
        for (const Choice<T>& choice : choices) {
            expected += expected.empty() ? "\"" : ", \"";
            expected += std::string(choice.name) + "\"";
        }
        wrongType(where, name, ("one of " + expected).c_str());
        return std::nullopt;
    }

    // An array of exactly `count` numbers.
    static bool numbers(const Json& value, int count, float* out) {
        // `out` needs room for `count` floats. On false it may be partly written: [1, "a"] stores
        // the 1 before failing, so callers must discard it. The size test comes first and keeps
        // the indexing within the array.
        if (!value.IsArray() || value.Size() != unsigned(count)) {
            return false;
        }
        for (int i = 0; i < count; ++i) {
            if (!value[i].IsNumber()) {
                return false;
            }
            out[i] = value[i].GetFloat();
        }
        return true;
    }

    // Negative numbers pass, as a position may lie left of or below its origin; readSize is the
    // stricter one.
    std::optional<Vec2> readPair(const Json& object, const char* name, const std::string& where) {
        const Json* value = member(object, name);
        if (!value) {
            return std::nullopt;
        }
        float pair[2];
        if (!numbers(*value, 2, pair)) {
            wrongType(where, name, "an array of 2 numbers");
            return std::nullopt;
        }
        return Vec2(pair[0], pair[1]);
    }

    std::optional<Size> readSize(const Json& object, const char* name, const std::string& where) {
        const Json* value = member(object, name);
        if (!value) {
            return std::nullopt;
        }
        float pair[2];
        // One negative side rejects the whole size: [100, -1] gives no size, not a width of 100.
        if (!numbers(*value, 2, pair) || pair[0] < 0 || pair[1] < 0) {
            wrongType(where, name, "an array of 2 numbers, not negative");
            return std::nullopt;
        }
        return Size(pair[0], pair[1]);
    }

    // A number for both axes, or [x, y].
    std::optional<Vec2> readScale(const Json& object, const std::string& where) {
        const Json* value = member(object, "scale");
        if (!value) {
            return std::nullopt;
        }
        // A single number scales both axes alike: 2 becomes (2, 2).
        if (value->IsNumber()) {
            return Vec2(value->GetFloat(), value->GetFloat());
        }
        float pair[2];
        if (!numbers(*value, 2, pair)) {
            wrongType(where, "scale", "a number or an array of 2 numbers");
            return std::nullopt;
        }
        return Vec2(pair[0], pair[1]);
    }

    // Rounds before it tests, so a value that rounds into the range passes quietly: 255.4 becomes
    // 255 without a log line, while 255.5 rounds to 256, is logged and becomes 255. The log shows
    // the number as the file has it.
    int clampByte(float value, const std::string& where, const char* name) {
        float rounded = std::round(value);
        if (rounded < 0 || rounded > 255) {
            logf("layout %s: %s: \"%s\" %g is outside 0 to 255; clamped", source_.c_str(),
                 where.c_str(), name, double(value));
        }
        return int(std::clamp(rounded, 0.0f, 255.0f));
    }

    std::optional<Color3B> readColor(const Json& object, const char* name,
                                     const std::string& where) {
        const Json* value = member(object, name);
        if (!value) {
            return std::nullopt;
        }
        float rgb[3];
        if (!numbers(*value, 3, rgb)) {
            wrongType(where, name, "an array of 3 numbers");
            return std::nullopt;
        }
        // Channels are clamped one by one, so [300, 20, -5] gives 255, 20, 0 and two log lines.
        return Color3B{static_cast<unsigned char>(clampByte(rgb[0], where, name)),
                       static_cast<unsigned char>(clampByte(rgb[1], where, name)),
                       static_cast<unsigned char>(clampByte(rgb[2], where, name))};
    }

    // `depth` counts the levels from the root, which is level 1.
    void readNode(const Json& json, const std::string& where, int depth, NodeDescription& node) {
        // Fills `node` in place and calls itself for the children. Nothing wrong inside a node
        // makes it fail: a bad member stays empty and the node is still built.
        noteUnknown(json, NODE_MEMBERS);
        if (std::optional<std::string> type = readString(json, "type", where)) {
            auto found = std::find_if(std::begin(NODE_KINDS), std::end(NODE_KINDS),
                                      [&](const NamedKind& k) { return k.name == *type; });
            // An unknown type leaves the kind at its default, the same plain node a file gets by
            // giving no type.
            if (found == std::end(NODE_KINDS)) {
                logf("layout %s: %s: unknown type \"%s\"; built as a plain node", source_.c_str(),
                     where.c_str(), type->c_str());
            } else {
                node.kind = found->kind;
            }
        }
        // The name is read under the parent's path, since this node's own path needs the name. A
        // root named "menu" is logged as root/menu; a child without a name shares its parent's
        // path.
        node.name = readString(json, "name", where).value_or("");
        // Log lines name nodes by their path of names from the root.
        std::string path = node.name.empty() ? where : where + "/" + node.name;
        node.tag = readInt(json, "tag", path);
        node.position = readPair(json, "position", path);
        node.anchor = readPair(json, "anchor", path);
        node.size = readSize(json, "size", path);
        node.scale = readScale(json, path);
        node.rotation = readNumber(json, "rotation", path);
        // Rounded and clamped here, which lets the builder cast the opacity to a byte.
        if (std::optional<float> opacity = readNumber(json, "opacity", path)) {
            node.opacity = clampByte(*opacity, path, "opacity");
        }
        node.color = readColor(json, "color", path);
        node.visible = readBool(json, "visible", path);
        node.z = readInt(json, "z", path);
        node.cascadeOpacity = readBool(json, "cascadeOpacity", path);
        node.cascadeColor = readBool(json, "cascadeColor", path);
        // For this and the other plain strings, an absent member and an empty one come out the
        // same, and the builder takes an empty name as not given.
        node.frame = readString(json, "frame", path).value_or("");
        node.image = readString(json, "image", path).value_or("");
        node.normal = readString(json, "normal", path).value_or("");
        node.pressed = readString(json, "pressed", path).value_or("");
        node.disabled = readString(json, "disabled", path).value_or("");
        node.enabled = readBool(json, "enabled", path);
        node.touchEnabled = readBool(json, "touchEnabled", path);
        node.swallowTouches = readBool(json, "swallowTouches", path);
        node.font = readString(json, "font", path).value_or("");
        node.fontSize = readNumber(json, "fontSize", path);
        // Stays optional, unlike the names around it: an empty "text" on a button sets an empty
        // title, while an absent one leaves the title alone.
        node.text = readString(json, "text", path);
        node.hAlign = readChoice(json, "hAlign", H_ALIGNMENTS, path);
        node.vAlign = readChoice(json, "vAlign", V_ALIGNMENTS, path);
        node.weight = readNumber(json, "weight", path);
        node.outlineColor = readColor(json, "outlineColor", path);
        node.outlineWidth = readNumber(json, "outlineWidth", path);
        node.placeholder = readString(json, "placeholder", path).value_or("");
        node.maxLength = readInt(json, "maxLength", path);
        node.percent = readNumber(json, "percent", path);
        node.file = readString(json, "file", path).value_or("");
        // Changing the kind here means an embedded layout that leaves the reader has a file name.
        // The node keeps its other members and its children.
        if (node.kind == NODE_KIND_LAYOUT && node.file.empty()) {
            logf("layout %s: %s: an embedded layout needs a \"file\"; built as a plain node",
                 source_.c_str(), path.c_str());
            node.kind = NODE_KIND_NODE;
        }
        if (const Json* layout = member(json, "layout")) {
            if (layout->IsObject()) {
                node.layout = readEdgeLayout(*layout, path);
            } else {
                wrongType(path, "layout", "an object");
            }
        }
        // Read last because the early returns below leave the method; a member read after this
        // block would be lost for a node with bad or too deep children.
        if (const Json* children = member(json, "children")) {
            if (!children->IsArray()) {
                wrongType(path, "children", "an array of nodes");
                return;
            }
            // The root is level 1, so a node on level 100 is still read in full, and it is the
            // children on level 101 that are skipped. An empty array there is no cause for a log
            // line.
            if (depth == MAX_NODE_DEPTH && !children->Empty()) {
                logf("layout %s: %s: nodes nested deeper than %d levels; its children skipped",
                     source_.c_str(), path.c_str(), MAX_NODE_DEPTH);
                return;
            }
            for (unsigned i = 0; i < children->Size(); ++i) {
                const Json& child = (*children)[i];
                if (!child.IsObject()) {
                    logf("layout %s: %s: child %u is not a node object; skipped", source_.c_str(),
                         path.c_str(), i);
                    // A bad child costs only itself. The logged index counts skipped entries too,
                    // so it is the position in the file's array.
                    continue;
                }
                // The child is made inside the vector and then filled through a reference to it.
                // This holds because the recursion adds to the child's own vector and not to this
                // one, which could move its elements if it grew.
                node.children.emplace_back();
                readNode(child, path, depth + 1, node.children.back());
            }
        }
    }

    // An edge distance is a number or null (no constraint on that edge).
    std::optional<float> readEdge(const Json& object, const char* name, const std::string& where) {
        const Json* value = member(object, name);
        // An edge left out and an edge of null both mean no constraint, which differs from 0: that
        // pins the node to the edge.
        if (!value || value->IsNull()) {
            return std::nullopt;
        }
        if (!value->IsNumber()) {
            wrongType(where, name, "a number or null");
            return std::nullopt;
        }
        return value->GetFloat();
    }

    // Centring is true (exactly centred), false or null (not centred) or a number (an offset).
    std::optional<float> readCentre(const Json& object, const char* name,
                                    const std::string& where) {
        const Json* value = member(object, name);
        if (!value || value->IsNull()) {
            return std::nullopt;
        }
        if (value->IsBool()) {
            // True becomes an offset of 0, and false the same nothing as an absent member.
            return value->GetBool() ? std::optional<float>(0.0f) : std::nullopt;
        }
        if (!value->IsNumber()) {
            wrongType(where, name, "true, false or a number");
            return std::nullopt;
        }
        return value->GetFloat();
    }

    // An object without usable members still yields a rule, one with no edges and no stretching,
    // which leaves the node's position and size as they are.
    EdgeLayout readEdgeLayout(const Json& json, const std::string& path) {
        noteUnknown(json, EDGE_MEMBERS);
        std::string where = path + " layout";
        EdgeLayout layout;
        layout.left = readEdge(json, "left", where);
        layout.right = readEdge(json, "right", where);
        layout.top = readEdge(json, "top", where);
        layout.bottom = readEdge(json, "bottom", where);
        layout.hcenter = readCentre(json, "hcenter", where);
        layout.vcenter = readCentre(json, "vcenter", where);
        layout.stretchWidth = readBool(json, "stretchWidth", where).value_or(false);
        layout.stretchHeight = readBool(json, "stretchHeight", where).value_or(false);
        return layout;
    }

    // Follows a fixed order: tracks and animations are read first, as the default duration is
    // worked out from both; then whatever lies after the last frame is dropped.
    TimelineData readTimeline(const Json& json) {
        noteUnknown(json, TIMELINE_MEMBERS);
        TimelineData timeline;
        std::optional<int> duration = readInt(json, "duration", "timeline");
        if (duration && *duration < 1) {
            logf("layout %s: timeline: \"duration\" %d should be at least 1; using the default",
                 source_.c_str(), *duration);
            // Emptied so that a bad duration ends up like a missing one and is derived below.
            duration.reset();
        }
        if (const Json* tracks = member(json, "tracks")) {
            if (tracks->IsArray()) {
                for (unsigned i = 0; i < tracks->Size(); ++i) {
                    readTrack((*tracks)[i], i, timeline.tracks);
                }
            } else {
                wrongType("timeline", "tracks", "an array");
            }
        }
        // Held apart until the duration is settled, as only then can their ends be checked against
        // the last frame.
        std::map<std::string, FrameRange> animations;
        if (const Json* named = member(json, "animations")) {
            if (named->IsObject()) {
                animations = readAnimations(*named);
            } else {
                wrongType("timeline", "animations", "an object");
            }
        }
        // Without a duration the timeline lasts up to its last keyframe or animation end, and at
        // most as many frames as an int counts: a keyframe on the largest int lies beyond.
        int last = 0;
        for (const Track& track : timeline.tracks) {
            // Taking the last keyframe needs a track that has one and is sorted by frame;
            // readTrack adds no other kind.
            last = std::max(last, track.keyframes.back().frame);
        }
        for (const auto& [name, range] : animations) {
            last = std::max(last, range.end);
        }
        // Frames count from 0, hence the extra one: keyframes up to 30 and an animation ending at
        // 45 give a last frame of 45 and a duration of 46. With neither, the duration is 1.
        timeline.duration =
            duration.value_or(last < std::numeric_limits<int>::max() ? last + 1 : last);
        dropBeyond(timeline);
        for (const auto& [name, range] : animations) {
            // Testing the end is enough, since readAnimations lets through only ranges whose start
            // is not after their end. Without a given duration this can drop something only at the
            // largest int.
            if (range.end > timeline.lastFrame()) {
                logf(
                    "layout %s: timeline: animation \"%s\" ends at frame %d, after the last "
                    "frame %d; dropped",
                    source_.c_str(), name.c_str(), range.end, timeline.lastFrame());
                continue;
            }
            timeline.animations[name] = range;
        }
        return timeline;
    }

    // Keyframes after the last frame could never be shown: they are a content mistake.
    void dropBeyond(TimelineData& timeline) {
        int last = timeline.lastFrame();
        for (Track& track : timeline.tracks) {
            // The keyframes are sorted, so everything from the first one beyond is beyond too:
            // with a last frame of 20, frames 0, 10, 25, 40 are cut to 0, 10.
            auto beyond = std::find_if(track.keyframes.begin(), track.keyframes.end(),
                                       [&](const Keyframe& k) { return k.frame > last; });
            if (beyond != track.keyframes.end()) {
                logf(
                    "layout %s: timeline: track \"%s\" %s has keyframes after the last frame "
                    "%d; dropped",
                    source_.c_str(), track.target.c_str(), trackPropertyName(track.property), last);
                track.keyframes.erase(beyond, track.keyframes.end());
            }
        }
        // A track whose first keyframe already lay beyond is empty by now. Removing it keeps the
        // rule that each track has at least one keyframe.
        std::erase_if(timeline.tracks, [](const Track& t) { return t.keyframes.empty(); });
    }

    std::map<std::string, FrameRange> readAnimations(const Json& json) {
        std::map<std::string, FrameRange> animations;
        for (auto it = json.MemberBegin(); it != json.MemberEnd(); ++it) {
            std::string name(it->name.GetString(), it->name.GetStringLength());
            const Json& range = it->value;
            // The order of the tests matters: the size is known to be 2 before an element is
            // looked at, and each is known to be an int before it is read as one. [5, 5] passes,
            // [5, 3] does not.
            bool good = range.IsArray() && range.Size() == 2 && range[0].IsInt() &&
                        range[1].IsInt() && range[0].GetInt() >= 0 &&
                        range[1].GetInt() >= range[0].GetInt();
            if (!good) {
                logf(
                    "layout %s: timeline: animation \"%s\" should be [start, end], whole "
                    "frames with 0 <= start <= end; dropped",
                    source_.c_str(), name.c_str());
                continue;
            }
            animations[name] = FrameRange{range[0].GetInt(), range[1].GetInt()};
        }
        return animations;
    }

    // Adds to `tracks` only at the end, so a track given up on the way leaves nothing behind.
    // `index` is the track's place in the file's array and appears only in log lines.
    void readTrack(const Json& json, unsigned index, std::vector<Track>& tracks) {
        std::string where = "timeline track " + std::to_string(index);
        if (!json.IsObject()) {
            logf("layout %s: %s is not an object; dropped", source_.c_str(), where.c_str());
            return;
        }
        noteUnknown(json, TRACK_MEMBERS);
        Track track;
        track.target = readString(json, "node", where).value_or("");
        std::string propertyName = readString(json, "property", where).value_or("");
        // Settled before the keyframes, because the property decides what shape their values must
        // have.
        std::optional<TrackProperty> property = trackPropertyFromName(propertyName);
        if (!property) {
            logf("layout %s: %s: unknown property \"%s\"; dropped", source_.c_str(), where.c_str(),
                 propertyName.c_str());
            return;
        }
        track.property = *property;
        const Json* keyframes = member(json, "keyframes");
        if (!keyframes || !keyframes->IsArray()) {
            logf("layout %s: %s: \"keyframes\" should be an array; dropped", source_.c_str(),
                 where.c_str());
            return;
        }
        for (unsigned i = 0; i < keyframes->Size(); ++i) {
            std::string at = where + " keyframe " + std::to_string(i);
            // A bad keyframe is left out and the others still make a track; the track goes only
            // when none remains.
            if (std::optional<Keyframe> keyframe = readKeyframe((*keyframes)[i], *property, at)) {
                track.keyframes.push_back(*keyframe);
            }
        }
        if (track.keyframes.empty()) {
            logf("layout %s: %s has no usable keyframes; dropped", source_.c_str(), where.c_str());
            return;
        }
        // A file may list keyframes in any order: 20, 0, 10 becomes 0, 10, 20. Stable, so that
        // keyframes on the same frame keep the order the file gave them. The timeline code above
        // depends on this order.
        std::stable_sort(track.keyframes.begin(), track.keyframes.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.frame < b.frame; });
        tracks.push_back(std::move(track));
    }

    std::optional<Keyframe> readKeyframe(const Json& json, TrackProperty property,
                                         const std::string& where) {
        if (!json.IsObject()) {
            logf("layout %s: %s is not an object; dropped", source_.c_str(), where.c_str());
            return std::nullopt;
        }
        noteUnknown(json, KEYFRAME_MEMBERS);
        Keyframe keyframe;
        const Json* frame = member(json, "frame");
        // A frame is required and has no default. 10.5 and -1 are both refused, as keyframes sit
        // on whole frames from 0 up.
        if (!frame || !frame->IsInt() || frame->GetInt() < 0) {
            logf("layout %s: %s: \"frame\" should be a whole frame, 0 or more; dropped",
                 source_.c_str(), where.c_str());
            return std::nullopt;
        }
        keyframe.frame = frame->GetInt();
        const Json* value = member(json, "value");
        // readValue may have written part of the value before failing, which does no harm because
        // the whole keyframe is dropped.
        if (!value || !readValue(*value, property, keyframe.value, where)) {
            logf("layout %s: %s: \"value\" should be %s; dropped", source_.c_str(), where.c_str(),
                 expectedValue(property));
            return std::nullopt;
        }
        // An ease left out and an unknown one both leave the keyframe's default easing; only the
        // unknown one is logged, and the keyframe is kept.
        if (std::optional<std::string> ease = readString(json, "ease", where)) {
            if (std::optional<Easing> easing = easingFromName(*ease)) {
                keyframe.easing = *easing;
            } else {
                logf("layout %s: %s: unknown ease \"%s\"; using linear", source_.c_str(),
                     where.c_str(), ease->c_str());
            }
        }
        return keyframe;
    }

    // The wording for the log line in readKeyframe. It has to stay in step with the shapes
    // readValue accepts, property by property.
    static const char* expectedValue(TrackProperty property) {
        switch (property) {
            case TRACK_POSITION:
                return "[x, y]";
            case TRACK_SCALE:
                return "a number or [x, y]";
            case TRACK_ROTATION:
            case TRACK_OPACITY:
                return "a number";
            case TRACK_VISIBLE:
                return "true or false";
            case TRACK_COLOR:
                return "[r, g, b]";
        }
        return "a value";
    }

    // Packs each kind of value into the same few floats: position and scale use the first two,
    // rotation, opacity and visibility the first, colour three. False means the shape is wrong and
    // leaves the log line to the caller; clamping logs here, under `where`.
    bool readValue(const Json& json, TrackProperty property, TrackValue& value,
                   const std::string& where) {
        switch (property) {
            case TRACK_POSITION:
                return numbers(json, 2, value.data());
            case TRACK_SCALE:
                if (json.IsNumber()) {
                    // A single number fills both axes, so 1.5 is stored as 1.5, 1.5, 0.
                    value = {json.GetFloat(), json.GetFloat(), 0};
                    return true;
                }
                return numbers(json, 2, value.data());
            case TRACK_ROTATION:
                if (!json.IsNumber()) {
                    return false;
                }
                value[0] = json.GetFloat();
                return true;
            case TRACK_OPACITY:
                if (!json.IsNumber()) {
                    return false;
                }
                // Out of range is corrected and logged, not refused: an opacity of 300 keeps its
                // keyframe with the value 255.
                value[0] = float(clampByte(json.GetFloat(), where, "value"));
                return true;
            case TRACK_VISIBLE:
                if (!json.IsBool()) {
                    return false;
                }
                // Stored as 1 or 0 because a track value holds floats only. The file must say true
                // or false; a number is refused.
                value[0] = json.GetBool() ? 1.0f : 0.0f;
                return true;
            case TRACK_COLOR:
                if (!numbers(json, 3, value.data())) {
                    return false;
                }
                // Runs only after all three channels proved to be numbers, so each is rounded and
                // clamped to 0 to 255 as a node's own colour is.
                for (float& channel : value) {
                    channel = float(clampByte(channel, where, "value"));
                }
                return true;
        }
        return false;
    }

    // A reference, not a copy: the string given to the constructor must outlive the reader.
    const std::string& source_;
    // A set, so the report names each unknown member once and in alphabetical order.
    std::set<std::string> unknown_;
};

}  // namespace

// `out` changes only when this returns true. The description keeps copies of the strings it needs,
// so it does not depend on `text` or on the document, which is gone when this returns.
bool readLayoutDescription(std::string_view text, const std::string& source,
                           LayoutDescription& out) {
    rapidjson::Document document;
    if (!parseJson(text, "layout " + source, document)) {
        return false;
    }
    return Reader(source).readFile(document, out);
}

}  // namespace eng
