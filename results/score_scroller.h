// A node that counts a bitmap-font label from one integer to another over a fixed time, then
// takes itself away and leaves the label showing the end value. Add it anywhere in a running
// tree once its target is set.
#pragma once

#include "engine/scene/node.h"

namespace eng {
class BitmapLabel;
}

class ScoreScroller : public eng::Node {
  public:
    static ScoreScroller* create() { return eng::createObject<ScoreScroller>(); }
    // A count from 0 to `to` on a label of `popup` over half a second, added to the popup so
    // that it goes with it.
    static void countUp(eng::Node* popup, eng::Node* label, int to);
    bool init() override;
    ~ScoreScroller() override;

    // The label is kept alive until the scroller goes, so that a label taken off the screen
    // meanwhile cannot leave it pointing at nothing.
    void setTarget(eng::BitmapLabel* label, int from, int to, float duration);

    // Without a label there is nothing to count, and the scroller removes itself at once.
    void onEnter() override;
    // The value shown is the straight line from `from` to `to`, truncated towards zero; at the
    // end of the duration it is `to`. A scroller whose value reaches `to` removes itself, which
    // for a count downwards happens on its first update.
    void update(float dt) override;

  private:
    eng::BitmapLabel* targetLabel = nullptr;
    int startValue = 0;
    int endValue = 0;
    float duration = 0;
    float elapsed = 0;
};
