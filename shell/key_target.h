// A scene that takes keys. The platforms hand every key to the input feed; the feed's key
// handler gives it to the running scene when that scene takes keys, and so does the text router
// with text typed while no field has the keyboard.
#pragma once

#include <string_view>

#include "engine/input/key.h"

class KeyTarget {
  public:
    // False for a key the scene had no use for.
    virtual bool onKey(eng::Key key) = 0;
    // Text typed while no field has the keyboard; false when the scene has no field for it.
    virtual bool onUnclaimedText(std::string_view) { return false; }

  protected:
    ~KeyTarget() = default;
};

// Makes the input feed's key handler, and the text no field takes, the running scene's;
// installing them again changes nothing.
void routeKeysToRunningScene();
