/*
 * Turns a parsed layout description into a tree of nodes, walking the description depth first.
 * Each entry becomes a node of its kind, takes the members given for it, receives its children and
 * is then added to its parent, while edge rules are collected in the root of the file being built.
 * Once a file's tree stands, its rules are applied for the root's size. Embedded files come from
 * the layout cache and go through the same walk, with a stack of the files in progress to stop a
 * file from being built inside itself.
 */
#include "engine/layout/layout_builder.h"

#include <algorithm>
#include <vector>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "engine/layout/lay_out.h"
#include "engine/layout/layout_cache.h"
#include "engine/scene/sprite.h"
#include "engine/ui/bitmap_label.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text_input.h"
#include "engine/ui/text_label.h"

namespace eng {

namespace {

class Builder {
  public:
    // Runs for the outer file and again, through embed, for each embedded one. The stacks grow
    // before any child is built and shrink on the way out, so they hold just the chain of files
    // around the node being made. The same file may therefore appear twice side by side, but not
    // inside itself.
    LayoutRoot* buildFile(const LayoutDescription& description, const std::string& path) {
        std::string fullPath = FileUtils::shared().fullPathFor(path);
        // An unresolved path stands for itself, which keeps both stacks the same length for the
        // pops below.
        files_.push_back(fullPath.empty() ? path : fullPath);
        paths_.push_back(path);
        LayoutRoot* root = LayoutRoot::create(path);
        const NodeDescription& top = description.root;
        // Another type is reported and then passed over: the root has to be a LayoutRoot, because
        // that is where the file's edge rules are kept.
        if (top.kind != NODE_KIND_NODE) {
            logf("layout %s: the root is always a plain node", path.c_str());
        }
        // The file's size goes in first so that a "size" on the root node can replace it in
        // applyCommon: a 640 x 960 file whose root says [600, 900] is laid out at 600 x 900.
        root->setContentSize(description.size);
        applyCommon(root, top);
        addChildren(root, top, root);
        // Has to follow addChildren, which records the rules. An embedded tree is laid out here at
        // its own size and again by the outer file's call, which walks into it: an unscaled child
        // stretched over a 200 wide embedded root becomes 300 wide when the embedding node sets a
        // width of 300.
        layOut(root, root->contentSize());
        files_.pop_back();
        paths_.pop_back();
        return root;
    }

  private:
    const std::string& path() const { return paths_.back(); }

    // `owner` stays the current file's root at every depth, since layOut looks for rules in layout
    // roots and not in direct parents. The rule of an embedded root goes to the outer file's root,
    // and so do the rules of children the embedding node adds to it.
    void addChildren(Node* parent, const NodeDescription& description, LayoutRoot* owner) {
        for (const NodeDescription& child : description.children) {
            Node* node = build(child, owner);
            parent->addChild(node, child.z.value_or(0));
            if (child.layout) {
                owner->setEdgeRule(node, *child.layout);
            }
        }
    }

    Node* build(const NodeDescription& description, LayoutRoot* owner) {
        Node* node = nullptr;
        switch (description.kind) {
            case NODE_KIND_NODE:
                node = Node::create();
                break;
            case NODE_KIND_PANEL:
                node = Widget::create();
                break;
            case NODE_KIND_SPRITE:
                node = buildSprite(description);
                break;
            case NODE_KIND_IMAGE:
                node = ImageView::create(pictureName(description));
                break;
            case NODE_KIND_BUTTON:
                node = buildButton(description);
                break;
            case NODE_KIND_TEXT:
                node = buildText(description);
                break;
            case NODE_KIND_BITMAP_TEXT:
                node = buildBitmapText(description);
                break;
            case NODE_KIND_LOADING_BAR:
                node =
                    LoadingBar::create(pictureName(description), description.percent.value_or(0));
                break;
            case NODE_KIND_TEXT_INPUT:
                node = buildTextInput(description);
                break;
            case NODE_KIND_LAYOUT:
                node = embed(description);
                break;
        }
        // Comes after the kind's own factory and setters, so a "size" in the file is set later
        // than the text or picture.
        applyCommon(node, description);
        // On a node that is not a Widget, "enabled" and the touch members are passed over without
        // a log line.
        if (auto* widget = dynamic_cast<Widget*>(node)) {
            applyWidget(widget, description);
        }
        addChildren(node, description, owner);
        return node;
    }

    // An embedded file's root, or a plain node when the file is unusable or would embed itself.
    Node* embed(const NodeDescription& description) {
        std::string fullPath = FileUtils::shared().fullPathFor(description.file);
        // When a.json embeds b.json and b.json embeds a.json, the stack holds a and b as a is met
        // again, so the inner a becomes an empty node. Full paths are compared because two
        // spellings can lead to one file.
        if (std::find(files_.begin(), files_.end(), fullPath) != files_.end()) {
            logf("layout %s: \"%s\" embeds itself; left empty", path().c_str(),
                 description.file.c_str());
            return Node::create();
        }
        const LayoutDescription* embedded = LayoutCache::shared().find(description.file);
        if (!embedded) {
            logf("layout %s: cannot embed \"%s\"; left empty", path().c_str(),
                 description.file.c_str());
            return Node::create();
        }
        // The pointer stays good through the nested build as long as nothing clears the layout
        // cache meanwhile.
        return buildFile(*embedded, description.file);
    }

    // A sprite frame name first, then an image file, as widgets look their pictures up.
    SpriteFrame* picture(const NodeDescription& description) {
        // No name at all is a legitimate sprite without a picture, so it returns null silently; a
        // name that leads nowhere is logged.
        const std::string& name = pictureName(description);
        if (name.empty()) {
            return nullptr;
        }
        if (SpriteFrameCache::shared().contains(name)) {
            return SpriteFrameCache::shared().find(name);
        }
        if (!FileUtils::shared().fullPathFor(name).empty()) {
            // A file that exists but yields no frame falls through to the same log line as a name
            // that was not found.
            if (SpriteFrame* frame = SpriteFrameCache::shared().frameForImage(name)) {
                return frame;
            }
        }
        logf("layout %s: node \"%s\": no sprite frame or image \"%s\"", path().c_str(),
             description.name.c_str(), name.c_str());
        return nullptr;
    }

    // "frame" and "image" are alike: a sprite frame name first, then an image file.
    static const std::string& pictureName(const NodeDescription& description) {
        return description.frame.empty() ? description.image : description.frame;
    }

    // Title members are set only when given, so the button's own font and size hold otherwise.
    static Node* buildButton(const NodeDescription& description) {
        Button* button =
            Button::create(description.normal, description.pressed, description.disabled);
        if (description.text) {
            button->setTitleText(*description.text);
        }
        if (!description.font.empty()) {
            button->setTitleFontName(description.font);
        }
        if (description.fontSize) {
            button->setTitleFontSize(*description.fontSize);
        }
        return button;
    }

    static Node* buildText(const NodeDescription& description) {
        TextLabel* label =
            TextLabel::create(description.text.value_or(""), description.font,
                              description.fontSize.value_or(TextLabel::DEFAULT_FONT_SIZE));
        if (description.hAlign) {
            label->setHorizontalAlignment(*description.hAlign);
        }
        if (description.vAlign) {
            label->setVerticalAlignment(*description.vAlign);
        }
        if (description.weight) {
            label->setWeight(*description.weight);
        }
        // The width is what switches the outline on; a colour alone has no effect. A width of 2
        // without a colour gives an opaque black band of 2 units.
        if (description.outlineWidth) {
            const Color3B outline = description.outlineColor.value_or(Color3B{0, 0, 0});
            label->setOutline({outline.r, outline.g, outline.b, 255}, *description.outlineWidth);
        }
        return label;
    }

    static Node* buildBitmapText(const NodeDescription& description) {
        BitmapLabel* label = BitmapLabel::create(description.text.value_or(""), description.font);
        if (description.hAlign) {
            label->setAlignment(*description.hAlign);
        }
        return label;
    }

    Node* buildSprite(const NodeDescription& description) {
        Sprite* sprite = Sprite::create();
        if (SpriteFrame* frame = picture(description)) {
            sprite->setSpriteFrame(frame);
        }
        return sprite;
    }

    static void applyWidget(Widget* widget, const NodeDescription& description) {
        if (description.enabled) {
            widget->setEnabled(*description.enabled);
        }
        if (description.touchEnabled) {
            widget->setTouchEnabled(*description.touchEnabled);
        }
        if (description.swallowTouches) {
            widget->setSwallowTouches(*description.swallowTouches);
        }
    }

    static Node* buildTextInput(const NodeDescription& description) {
        TextInput* input =
            TextInput::create(description.placeholder, description.font,
                              description.fontSize.value_or(TextLabel::DEFAULT_FONT_SIZE));
        // The limit goes in before the text, so it is already in force when the initial text
        // arrives.
        if (description.maxLength) {
            input->setMaxLength(*description.maxLength);
        }
        if (description.text) {
            input->setText(*description.text);
        }
        return input;
    }

    // The members every node has. An embedded root keeps its own values where the embedding
    // node gives none.
    static void applyCommon(Node* node, const NodeDescription& description) {
        // An embedded root has already been through this method with its own file's description.
        // Applying the cascade defaults again would overwrite what that file chose, so they are
        // left alone unless the embedding node names them.
        bool isEmbedded = description.kind == NODE_KIND_LAYOUT;
        // A timeline fades a panel together with its parts; tinting a panel, though, should
        // not dye the pictures on it.
        if (description.cascadeOpacity || !isEmbedded) {
            node->setCascadeOpacityEnabled(description.cascadeOpacity.value_or(true));
        }
        if (description.cascadeColor || !isEmbedded) {
            node->setCascadeColorEnabled(description.cascadeColor.value_or(false));
        }
        if (!description.name.empty()) {
            node->setName(description.name);
        }
        if (description.tag) {
            node->setTag(*description.tag);
        }
        if (description.anchor) {
            node->setAnchorPoint(*description.anchor);
        }
        if (description.size) {
            node->setContentSize(*description.size);
        }
        if (description.position) {
            node->setPosition(*description.position);
        }
        if (description.scale) {
            node->setScale(description.scale->x, description.scale->y);
        }
        if (description.rotation) {
            node->setRotation(*description.rotation);
        }
        if (description.opacity) {
            // The cast relies on the 0 to 255 range that the layout reader clamps to; an int of
            // 256 would wrap to 0.
            node->setOpacity(static_cast<unsigned char>(*description.opacity));
        }
        if (description.color) {
            node->setColor(*description.color);
        }
        if (description.visible) {
            node->setVisible(*description.visible);
        }
    }

    // The files being built, outermost first: full paths to refuse cycles, and as named.
    std::vector<std::string> files_;
    // Grows and shrinks together with files_; its last entry lets a log line name the embedded
    // file at fault instead of the outer one.
    std::vector<std::string> paths_;
};

}  // namespace

// Each call has a Builder of its own, so the stacks start empty. The description is read by
// reference throughout and has to stay alive until the call returns.
LayoutRoot* buildLayout(const LayoutDescription& description, const std::string& path) {
    return Builder().buildFile(description, path);
}

}  // namespace eng
