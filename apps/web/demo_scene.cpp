/*
 * Builds one scene by hand and makes it the running one; from then on the work happens in
 * callbacks. startDemoScene() fits the view to the frame first, because the positions below are
 * computed from the visible size that results. The handlers for the drag, the buttons and the
 * typing report through the log, where their effect can be read. The press count is kept in the
 * key-value store, not in the scene.
 */
#include "apps/web/demo_scene.h"

#include "engine/assets/sprite_frame_cache.h"
#include "engine/audio/audio_player.h"
#include "engine/backend/web/web_host_services.h"
#include "engine/core/log.h"
#include "engine/host/host_call_routine.h"
#include "engine/input/touch_listener.h"
#include "engine/net/http_client.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text_input.h"
#include "engine/ui/text_label.h"

namespace web {

namespace {

constexpr eng::Size DESIGN{984, 1688};
constexpr eng::Color3B BACKGROUND{30, 36, 52};
// The marker's colour and place are what the browser test samples.
constexpr eng::Color3B MARKER{230, 50, 60};
constexpr float MARKER_SIDE = 120;
constexpr eng::Color3B BUTTON{52, 112, 220};
constexpr const char* SHEET = "res/csb/cube.plist";
constexpr const char* CELL_FRAME = "cube_3.png";
constexpr const char* CLICK = "res/sound/btn_pause.mp3";
// Shipped beside the page, so the browser can open and fetch them.
constexpr const char* PAGE_TO_OPEN = "agreement/user_agreement.html";
constexpr const char* PAGE_TO_FETCH = "agreement/privacy_policy.html";

// A plain coloured rectangle: a sprite given no image, only a size and a colour. The anchor stays
// as created, so callers that fill a parent from its corner set {0, 0} themselves.
eng::Sprite* panel(eng::Size size, eng::Color3B colour) {
    eng::Sprite* sprite = eng::Sprite::create();
    sprite->setContentSize(size);
    sprite->setColor(colour);
    return sprite;
}

eng::Button* button(const char* name, const char* title, eng::Vec2 position,
                    std::function<void(eng::Button*)> pressed) {
    eng::Button* made = eng::Button::create();
    made->setName(name);
    made->setContentSize({420, 130});
    made->setPosition(position);
    eng::Sprite* face = panel({420, 130}, BUTTON);
    face->setAnchorPoint({0, 0});
    // The negative order puts the face behind the title, and its corner anchor lets it cover the
    // button's whole 420 by 130 box.
    made->addChild(face, -1);
    made->setTitleText(title);
    made->setTitleFontSize(48);
    made->addClickListener(std::move(pressed));
    return made;
}

// The cell follows the finger from wherever it was picked up.
void makeDraggable(eng::Sprite* cell) {
    eng::TouchListener* listener = eng::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [cell](eng::Touch& touch) {
        // The bounding box is in the parent's coordinates, so the touch is converted to the
        // parent's space before the two are compared.
        const eng::Vec2 local = cell->parent()->convertToNodeSpace(touch.location());
        if (!cell->boundingBox().containsPoint(local)) {
            return false;
        }
        eng::logf("demo cell picked up at %.0f %.0f", double(touch.location().x),
                  double(touch.location().y));
        return true;
    };
    listener->onMoved = [cell](eng::Touch& touch) {
        // Adding the delta keeps the grip: a cell picked up 10 units off its centre stays 10 units
        // off. The delta is not converted, which fits a parent that is neither scaled nor turned,
        // like the scene the cell is added to.
        cell->setPosition(cell->position() + touch.delta());
    };
    listener->onEnded = [cell](eng::Touch& touch) {
        // The release may carry a last movement, so it is applied before the resting place is
        // logged.
        cell->setPosition(cell->position() + touch.delta());
        eng::logf("demo cell dropped at %.0f %.0f", double(cell->position().x),
                  double(cell->position().y));
    };
    cell->addListener(listener);
}

}  // namespace

bool startDemoScene() {
    eng::View& view = eng::Director::shared().view();
    const eng::Size frame = view.frameSize();
    // Compares the two aspect ratios by cross-multiplying, which needs no division. A 1080 by 2400
    // frame gives 2400 * 984 = 2361600 against 1688 * 1080 = 1823040, so it is taller than the
    // design and the width is fixed; a 1920 by 1080 frame gives 1062720 against 3240960, so the
    // height is fixed.
    view.setDesignResolution(DESIGN, frame.height * DESIGN.width > DESIGN.height * frame.width
                                         ? eng::RESOLUTION_POLICY_FIXED_WIDTH
                                         : eng::RESOLUTION_POLICY_FIXED_HEIGHT);
    const eng::Size visible = view.visibleSize();
    const float middle = visible.width / 2;

    eng::Scene* scene = eng::Scene::create();
    eng::Sprite* background = panel(visible, BACKGROUND);
    background->setAnchorPoint({0, 0});
    scene->addChild(background);

    eng::Sprite* marker = panel({MARKER_SIDE, MARKER_SIDE}, MARKER);
    marker->setName("demo_marker");
    // Measured down from the top edge, so the distance to it holds for any visible height; at 1688
    // this is (150, 1538).
    marker->setPosition(150, visible.height - 150);
    scene->addChild(marker);

    eng::TextLabel* label = eng::TextLabel::create("方块拼图 Tavolin", "", 64);
    label->setName("demo_label");
    label->setPosition(middle + 80, visible.height - 150);
    scene->addChild(label);

    // If the sheet does not load, the scene goes up without the cell and the rest is built as
    // usual.
    if (eng::SpriteFrameCache::shared().addSpriteSheet(SHEET)) {
        eng::Sprite* cell = eng::Sprite::create(eng::SpriteFrameCache::shared().find(CELL_FRAME));
        cell->setName("demo_cell");
        cell->setScale(2);
        cell->setPosition(middle, visible.height * 0.68f);
        makeDraggable(cell);
        scene->addChild(cell);
    }

    scene->addChild(
        button("demo_button", "按我 Press", {middle, visible.height * 0.5f}, [](eng::Button*) {
            auto& store = eng::KeyValueStore::shared();
            const int presses = store.getInt("demoPresses", 0) + 1;
            store.setInt("demoPresses", presses);
            eng::logf("demo button pressed %d times", presses);
            eng::audioPlayer().playEffect(CLICK);
            // The method is named as JNI names it: "()V" takes no arguments and returns nothing,
            // hence the empty argument list.
            eng::hostCallRoutine().callVoid(
                {"com/game/tvx53_android/AppActivity", "vibrate", "()V"}, {});
        }));

    eng::TextInput* input = eng::TextInput::create("输入名字 Type a name", "", 44);
    input->setName("demo_input");
    input->setContentSize({700, 100});
    // The field and its echo keep fixed distances from the middle, while the buttons sit at
    // fractions of the height. At a height of 1688 the press button is at 844, the field at 604,
    // the echo at 514, and the lower buttons at 337.6 and 168.8.
    input->setPosition(middle, visible.height * 0.5f - 240);
    eng::Sprite* field = panel({700, 100}, {240, 240, 246});
    field->setAnchorPoint({0, 0});
    input->addChild(field, -1);
    input->setTextColor({20, 20, 30, 255});
    // The field shows only the end of a text too wide for it; the echo below draws the whole text,
    // so that a huge one reaches the canvas text.
    eng::TextLabel* echo = eng::TextLabel::create("", "", 28);
    echo->setName("demo_echo");
    echo->setPosition(middle, visible.height * 0.5f - 330);
    scene->addChild(echo);
    // The handler holds a bare pointer to the echo, which relies on the scene keeping both nodes.
    input->addEventListener([echo](eng::TextInput* typed, eng::TextInputEventType type) {
        if (type == eng::TEXT_INPUT_CHANGED) {
            eng::logf("demo input now reads \"%s\"", typed->text().c_str());
            echo->setString(typed->text());
        }
    });
    scene->addChild(input);

    scene->addChild(
        button("demo_open", "打开 Open", {middle, visible.height * 0.2f}, [](eng::Button*) {
            eng::logf("demo open: %s", eng::webOpenUrl(PAGE_TO_OPEN) ? "opened" : "refused");
        }));
    scene->addChild(
        button("demo_fetch", "下载 Fetch", {middle, visible.height * 0.1f}, [](eng::Button*) {
            // The reply handler captures nothing of the scene, so it does not depend on those
            // nodes when the answer comes.
            eng::HttpClient::shared().get(PAGE_TO_FETCH, [](const eng::HttpResponse& response) {
                eng::logf("demo fetch answered %d with %zu bytes", response.status,
                          response.body.size());
            });
        }));

    eng::Director::shared().runWithScene(scene);
    return true;
}

}  // namespace web
