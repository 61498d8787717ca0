/*
 * Asks for a name and an identity number and stores only the fact that the form passed. show()
 * loads the layout, hangs it in the scene and wires the confirm button, whose listener either
 * writes a warning into the popup or saves the flag and takes the popup down. popup_ ties the
 * calls together: it is set from show() until remove() or a passing click. Whether the check is
 * still due is not read here, so the caller decides that.
 */
#include "shell/name_check_popup.h"

#include <string>

#include "board/label_text.h"
#include "engine/core/log.h"
#include "engine/layout/lay_out.h"
#include "engine/layout/layout_loader.h"
#include "engine/layout/timeline.h"
#include "engine/scene/director.h"
#include "engine/scene/find_node.h"
#include "engine/ui/button.h"
#include "engine/ui/text_input.h"
#include "persistence/settings_keys.h"
#include "shell/name_check.h"

namespace {

constexpr const char* NAME_LAYOUT = "res/csb/popup_name.csb";

// A missing field reads as empty text, which the form rule refuses for the name and the number
// alike.
std::string inputText(const eng::TextInput* input) {
    return input ? input->text() : std::string();
}

}  // namespace

void NameCheckPopup::remove() {
    if (popup_) {
        popup_->removeFromParent();
        popup_ = nullptr;
    }
}

void NameCheckPopup::show(eng::Node* scene) {
    // A screen entered again before the form passed keeps the popup it already shows.
    if (popup_) {
        return;
    }
    eng::Node* popup = eng::loadLayout(NAME_LAYOUT);
    if (!popup) {
        return;
    }
    if (eng::Timeline* timeline = eng::loadTimeline(NAME_LAYOUT)) {
        popup->runAction(timeline);
    }
    scene->addChild(popup);
    eng::layOut(popup, eng::Director::shared().view().visibleSize());
    popup_ = popup;

    auto* nameInput = dynamic_cast<eng::TextInput*>(eng::findNode(popup, "TextField_name"));
    auto* idInput = dynamic_cast<eng::TextInput*>(eng::findNode(popup, "TextField_id"));
    if (nameInput) {
        nameInput->setMaxLength(NAME_CHECK_NAME_LIMIT);
    }
    if (idInput) {
        idInput->setMaxLength(NAME_CHECK_ID_LIMIT);
    }
    eng::Node* warning = eng::findNode(popup, "txt_warning");
    setLabelText(warning, "");

    auto* confirm = dynamic_cast<eng::Button*>(eng::findNode(popup, "btn_cn_ok"));
    if (!confirm) {
        eng::logf("GameScene: %s lacks the button \"btn_cn_ok\"", NAME_LAYOUT);
        return;
    }
    confirm->addClickListener([this, nameInput, idInput, warning, popup](eng::Button*) {
        eng::logLine("btn_ok");
        const std::string_view message = nameFormWarning(inputText(nameInput), inputText(idInput));
        if (!message.empty()) {
            setLabelText(warning, std::string(message));
            return;
        }
        settings::write(settings::KEY_NAME_IS_VERIFIED, true);
        // Cleared before the removal, which may destroy the button and, with it, this listener and
        // its captures.
        popup_ = nullptr;
        popup->removeFromParent();
    });
}
