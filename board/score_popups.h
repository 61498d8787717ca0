// The popups a scoring placement shows over the board: the praise word of a clear of several
// lines, the combo count and the points gained, each a layout with its own timeline.
#pragma once

#include <array>
#include <string_view>

namespace eng {
class Node;
class Timeline;
}  // namespace eng

class ScorePopups {
  public:
    static constexpr int PRAISE_ROWS = 5;
    // Praise pictures by lines cleared at once: row 0 for 2 lines up to row 4 for 6 or more.
    static constexpr std::array<std::string_view, PRAISE_ROWS> PRAISE_TEXT_FRAMES = {
        "pan_soc_txt_good.png",         "pan_soc_txt_great.png",   "pan_soc_txt_excellent.png",
        "pan_soc_txt_unbelievable.png", "pan_soc_txt_amazing.png",
    };
    static constexpr std::array<std::string_view, PRAISE_ROWS> PRAISE_SHADOW_FRAMES = {
        "pan_soc_txt_good_s.png",      "pan_soc_txt_great_s.png",
        "pan_soc_txt_excellent_s.png", "pan_soc_txt_unbelievable_s.png",
        "pan_soc_txt_amazing_s.png",
    };

    // Loads the three popups into `scene`, around the middle of the visible area, in front of
    // the cells flying off the board. A popup whose layout is missing is left out.
    void build(eng::Node* scene);
    // The points popup hidden on its first frame, on every entry of the screen.
    void reset();

    // The combo count, from its first frame.
    void showCombo(int combo);
    // The praise word of a clear of `lines` lines (2 or more), from its first frame.
    void showPraise(int lines);
    // "+points", from its first frame.
    void showGain(int points);

    eng::Node* praise() const { return praise_; }
    eng::Timeline* praiseTimeline() const { return praiseTimeline_; }
    eng::Node* gain() const { return gain_; }
    eng::Timeline* gainTimeline() const { return gainTimeline_; }
    eng::Node* combo() const { return combo_; }
    eng::Timeline* comboTimeline() const { return comboTimeline_; }

  private:
    eng::Node* praise_ = nullptr;
    eng::Timeline* praiseTimeline_ = nullptr;
    eng::Node* gain_ = nullptr;
    eng::Timeline* gainTimeline_ = nullptr;
    eng::Node* combo_ = nullptr;
    eng::Timeline* comboTimeline_ = nullptr;
};
