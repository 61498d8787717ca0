// A scene that takes keys. The platforms hand every key to the input feed; the feed's key
// handler gives it to the running scene when that scene takes keys.
#pragma once

#include "engine/input/key.h"

class KeyTarget {
  public:
    // False for a key the scene had no use for.
    virtual bool onKey(eng::Key key) = 0;

  protected:
    ~KeyTarget() = default;
};

// Makes the input feed's key handler the running scene's; installing it again changes nothing.
void routeKeysToRunningScene();
