// The name check popup: until a name and an 18-byte identity number have been confirmed once,
// every entry of the game screen asks for them. Only the passing is remembered, never the texts.
#pragma once

namespace eng {
class Node;
}  // namespace eng

class NameCheckPopup {
  public:
    // Builds and shows the popup in `scene`, unless it is already on screen. Once the form
    // passes, the popup is removed for good.
    void show(eng::Node* scene);
    // Takes the popup off the screen without the form passing; the next show makes a new one.
    void remove();

    // The popup while it is on screen, else null.
    eng::Node* node() const { return popup_; }

  private:
    eng::Node* popup_ = nullptr;
};
