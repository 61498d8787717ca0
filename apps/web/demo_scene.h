// A scene that puts every part of the browser backend to work until the game's own start-up
// takes its place in the page: a marker of known colour, a cell from the generated sheet that
// the finger or the mouse drags, a button that counts its presses in the store with a sound and
// a buzz, a text input, a Chinese label, and buttons that open a page in a new tab and fetch one.
#pragma once

namespace web {

// A start function for eng::runWebApp.
bool startDemoScene();

}  // namespace web
