/*
 * Builds one scene and hands it to the director. The view's design resolution comes first, because
 * the visible size read from it afterwards places and scales the nodes. The button keeps its count
 * in the shared key-value store rather than in the scene, and its listener recolours the face
 * sprite behind the title. The text input only logs what it holds.
 */
#include "apps/desktop/demo_scene.h"

#include <algorithm>

#include "engine/audio/audio_player.h"
#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text_input.h"

namespace desktop {

namespace {

constexpr eng::Size DESIGN{984, 1688};
constexpr eng::Color3B BACKGROUND{30, 36, 52};
constexpr eng::Color3B BUTTON_IDLE{52, 112, 220};
constexpr eng::Color3B BUTTON_PRESSED{46, 170, 90};
constexpr const char* PICTURE = "res/csb/cube.png";
constexpr const char* CLICK = "res/sound/btn_pause.mp3";

eng::Sprite* panel(eng::Size size, eng::Color3B colour) {
    eng::Sprite* sprite = eng::Sprite::create();
    sprite->setContentSize(size);
    sprite->setColor(colour);
    return sprite;
}

}  // namespace

bool startDemoScene() {
    eng::View& view = eng::Director::shared().view();
    // The game's own rule: a frame taller than the design's shape keeps the whole width.
    const eng::Size frame = view.frameSize();
    // The design's ratio is 1688 / 984, about 1.72. A frame of 1080 by 2400 has 2.22 and keeps the
    // width; one of 1920 by 1080 has 0.56 and keeps the height, as does an exact match.
    view.setDesignResolution(DESIGN, frame.height / frame.width > DESIGN.height / DESIGN.width
                                         ? eng::RESOLUTION_POLICY_FIXED_WIDTH
                                         : eng::RESOLUTION_POLICY_FIXED_HEIGHT);
    const eng::Size visible = view.visibleSize();
    const eng::Vec2 centre(visible.width / 2, visible.height / 2);

    eng::Scene* scene = eng::Scene::create();
    eng::Sprite* background = panel(visible, BACKGROUND);
    background->setAnchorPoint({0, 0});
    scene->addChild(background);

    if (eng::FileUtils::shared().exists(PICTURE)) {
        eng::ImageView* picture = eng::ImageView::create(PICTURE);
        const eng::Size size = picture->contentSize();
        if (size.width > 0 && size.height > 0) {
            // The smallest factor wins, so the picture is never enlarged and stays within 80% of
            // the width and 30% of the height. With 984 by 1688 visible, a 1000 by 1000 picture
            // gets min(1, 0.787, 0.506) = 0.506. The size check above keeps a zero out of the
            // divisions.
            picture->setScale(std::min(
                {1.0f, 0.8f * visible.width / size.width, 0.3f * visible.height / size.height}));
        }
        picture->setPosition(centre.x, visible.height * 0.8f);
        scene->addChild(picture);
    }

    eng::Button* button = eng::Button::create();
    button->setName("demo_button");
    button->setContentSize({420, 160});
    button->setPosition(centre);
    eng::Sprite* face = panel({420, 160}, BUTTON_IDLE);
    face->setAnchorPoint({0, 0});
    button->addChild(face, -1);
    button->setTitleText("按我 Press");
    button->setTitleFontSize(56);
    // The listener holds the face as a bare pointer, so that child must stay on the button for as
    // long as clicks can arrive.
    button->addClickListener([face](eng::Button*) {
        auto& store = eng::KeyValueStore::shared();
        const int presses = store.getInt("demoPresses", 0) + 1;
        store.setInt("demoPresses", presses);
        eng::logf("demo button pressed %d times", presses);
        // The colour follows the parity of the stored count: press 1 shows the pressed colour,
        // press 2 the idle one again.
        face->setColor(presses % 2 ? BUTTON_PRESSED : BUTTON_IDLE);
        if (eng::FileUtils::shared().exists(CLICK)) {
            eng::audioPlayer().playEffect(CLICK);
        }
    });
    scene->addChild(button);

    eng::TextInput* input = eng::TextInput::create("输入名字 Type a name", "", 44);
    input->setName("demo_input");
    input->setContentSize({700, 100});
    input->setPosition(centre.x, centre.y - 260);
    eng::Sprite* field = panel({700, 100}, {240, 240, 246});
    field->setAnchorPoint({0, 0});
    input->addChild(field, -1);
    input->setTextColor({20, 20, 30, 255});
    input->addEventListener([](eng::TextInput* typed, eng::TextInputEventType type) {
        if (type == eng::TEXT_INPUT_CHANGED) {
            eng::logf("demo input now reads \"%s\"", typed->text().c_str());
        }
    });
    scene->addChild(input);

    eng::Director::shared().runWithScene(scene);
    return true;
}

}  // namespace desktop
