// The running score label's arithmetic, one tick at a time: the label climbs towards the score
// by 11 while it is more than 11 behind and by 1 after that, and the tick that would overshoot
// shows the score and ends the ticker. Called every 0.05 s by the game screen's ticker.
#pragma once

struct ScoreTick {
    // What the label shows after the tick.
    int displayed = 0;
    // The ticker stops after this tick.
    bool finished = false;

    bool operator==(const ScoreTick&) const = default;
};

ScoreTick nextScoreTick(int displayed, int score);
