/*
 * Sets up a scene with a button and a text input at fixed design coordinates and makes it the
 * running one. Presses raise a count in the key-value store, and both controls write to the log.
 * Game commands are refused with an error.
 */
#include "apps/headless/demo_driver.h"

#include "engine/core/log.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text_input.h"

namespace runner {

bool DemoDriver::start(StartMode) {
    auto& director = eng::Director::shared();
    director.view().setFrameSize({984, 1688});
    director.view().setDesignResolution({984, 1688}, eng::RESOLUTION_POLICY_FIXED_HEIGHT);
    eng::Scene* scene = eng::Scene::create();
    eng::Button* button = eng::Button::create();
    button->setName("demo_button");
    button->setContentSize({300, 120});
    button->setAnchorPoint({0.5f, 0.5f});
    // The middle of the 984 by 1688 design. With the centred anchor the button covers 342 to 642
    // across and 784 to 904 up.
    button->setPosition(492, 844);
    button->addClickListener([](eng::Button*) {
        int presses = eng::KeyValueStore::shared().getInt("demoPresses", 0) + 1;
        eng::KeyValueStore::shared().setInt("demoPresses", presses);
        eng::logf("demo button pressed %d times", presses);
    });
    scene->addChild(button);
    eng::TextInput* input = eng::TextInput::create();
    input->setName("demo_input");
    input->setContentSize({600, 100});
    input->setPosition(192, 400);
    input->addEventListener([](eng::TextInput* field, eng::TextInputEventType type) {
        if (type == eng::TEXT_INPUT_CHANGED) {
            eng::logf("demo input now reads \"%s\"", field->text().c_str());
        }
    });
    scene->addChild(input);
    director.runWithScene(scene);
    return true;
}

bool DemoDriver::runGameCommand(const Command&, std::string& error) {
    error = "this build has no game screen yet";
    return false;
}

void DemoDriver::writeGameMembers(JsonWriter& out) const {
    // The names and order match those of the game screen driver, so a reader of the dump finds the
    // same members with either.
    for (const char* member : {"state", "score", "highScore", "combo", "coins", "rotateMode",
                               "inputLocked", "board", "tray", "boardCenter", "popups", "labels"}) {
        out.Key(member);
        out.Null();
    }
}

}  // namespace runner
