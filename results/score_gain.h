// A gain of points and what it shows: the combo carried on or broken by a placement, the points
// of the lines it completes, the progress counter stored, the praise, combo and points popups,
// the best label, and the running score label started once a burst of gains has settled.
#pragma once

#include <functional>
#include <utility>

#include "engine/schedule/scheduler.h"

class ScorePopups;
class ScoreTicker;
class Scoring;

class ScoreGain {
  public:
    // What a gain needs from the screen above it.
    struct Hooks {
        // Runs `callback` once after `delay` seconds, replacing what is pending under `key`.
        std::function<void(eng::SchedulerCallback callback, float delay, const char* key)>
            scheduleOnce;
        // Starts the running score label anew.
        std::function<void()> runScoreLabel;
        // The celebration of the gain that reaches the best score.
        std::function<void()> celebrateBest;
    };

    ScoreGain(Scoring& scoring, ScorePopups& popups, ScoreTicker& ticker, Hooks hooks)
        : scoring_(scoring), popups_(popups), ticker_(ticker), hooks_(std::move(hooks)) {}

    // The gain of a placement that completes `lines` full lines, none ending the combo and
    // scoring the dropped piece's cells.
    void afterPlacement(int lines);
    // The points of `lines` lines completed at once, with the combo or praise popup.
    void addLines(int lines);
    void add(int points);

  private:
    Scoring& scoring_;
    ScorePopups& popups_;
    ScoreTicker& ticker_;
    Hooks hooks_;
};
