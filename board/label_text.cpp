/*
 * Tries the two label kinds in turn by dynamic_cast, which gives null for a null node as for any
 * other type, so neither function needs a null check of its own.
 */
#include "board/label_text.h"

#include "engine/ui/bitmap_label.h"
#include "engine/ui/text_label.h"

void setLabelText(eng::Node* label, const std::string& text) {
    if (auto* bitmap = dynamic_cast<eng::BitmapLabel*>(label)) {
        bitmap->setString(text);
    } else if (auto* plain = dynamic_cast<eng::TextLabel*>(label)) {
        plain->setString(text);
    }
}

std::string labelText(eng::Node* label) {
    if (auto* bitmap = dynamic_cast<eng::BitmapLabel*>(label)) {
        return bitmap->string();
    }
    if (auto* plain = dynamic_cast<eng::TextLabel*>(label)) {
        return plain->string();
    }
    return {};
}
