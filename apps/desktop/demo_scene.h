// What the desktop app shows until the game's own start-up takes its place: a picture from the
// resources, a button that counts its presses in the store, and a text input, so that the
// window, the mouse, the keyboard, the text and the sound can be tried.
#pragma once

namespace desktop {

// A start function for eng::runDesktopApp.
bool startDemoScene();

}  // namespace desktop
