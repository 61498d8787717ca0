/*
 * Forwards each canvas request to a page script function and turns the two floats a script writes
 * back into a Size or a Vec2.
 */
#include "engine/backend/web/web_canvas.h"

// web_canvas.js
extern "C" {
void tavolinCanvasFit(float designWidth, float designHeight, float* frameSize);
void tavolinCanvasClientToFrame(double clientX, double clientY, float* frame);
void tavolinCanvasHold(int width, int height);
void tavolinCanvasEdgeChanged();
}

namespace eng {

Size WebCanvas::fitToPage(Size design) {
    float frame[2] = {0, 0};
    // Fills width, then height, before returning; the array lives only for this call.
    tavolinCanvasFit(design.width, design.height, frame);
    return {frame[0], frame[1]};
}

void WebCanvas::holdFrame(Size frame) {
    // The casts drop fractions: 983.6 would hold 983 pixels.
    tavolinCanvasHold(int(frame.width), int(frame.height));
}

void WebCanvas::leftEdgeChanged() {
    tavolinCanvasEdgeChanged();
}

Vec2 WebCanvas::clientToFrame(double clientX, double clientY) {
    float frame[2] = {0, 0};
    tavolinCanvasClientToFrame(clientX, clientY, frame);
    return {frame[0], frame[1]};
}

}  // namespace eng
