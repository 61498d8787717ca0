// The round's score and the counters that go with it: a point per cell of the dropped piece, a
// bonus per cleared line that grows with the combo, the cap, the best score and the two progress
// counters. Plain numbers, read from the store as a round starts; the game screen shows and
// stores what changes.
#pragma once

#include <cstdint>

class Scoring {
  public:
    static constexpr int SCORE_CAP = 99999999;
    // The progress counter "totalScore" stops growing once it has passed this.
    static constexpr int TOTAL_SCORE_LIMIT = 2199;
    static constexpr int COMBO_CAP = 6;

    // What a gain changed beyond the score.
    struct Gain {
        // The progress counter grew, and wants storing.
        bool totalGrew = false;
        // The score was below the best before and has reached it now.
        bool reachesBest = false;
    };

    // A new round: no points, no combo, `best`, or the stored best.
    void startRound(std::int32_t best);
    void startStoredRound();
    // The progress counters as stored. Each is read at its own step of the round's start, so that
    // log lines about bad stored values come in the order of the start's steps.
    void loadTotalScore();
    void loadHighScoreCount();

    // A placement that completes lines extends the combo; one that completes none ends it.
    void extendCombo() { ++comboCount_; }
    void breakCombo() { comboCount_ = 0; }
    // The points of the placement completing `lines` lines at once, the combo held at its cap.
    int linePoints(int lines);
    // The sound of that placement: the combo's once it runs, else the lines' up to the cap.
    int lineSoundIndex(int lines) const;
    // Adds the points, the score stopping at its cap.
    Gain add(int points);
    // A round that ends on the best score counts as a record too; false when it ends below.
    bool recordAtEnd();

    std::int32_t score() const { return score_; }
    std::int32_t highScore() const { return highScore_; }
    // The score the running label shows, climbing towards score().
    std::int32_t lastScore() const { return lastScore_; }
    std::int32_t comboCount() const { return comboCount_; }
    // Points of the last placement: the dropped piece's cell count.
    std::int32_t dropScore() const { return dropScore_; }
    std::int32_t comboSoundIndex() const { return comboSoundIndex_; }
    std::int32_t totalScore() const { return totalScore_; }
    // The record counter "highScoreCount", loaded at every round start.
    std::int32_t highScoreCount() const { return highScoreCount_; }

    void setScore(std::int32_t score) { score_ = score; }
    void setHighScore(std::int32_t best) { highScore_ = best; }
    void setLastScore(std::int32_t shown) { lastScore_ = shown; }
    void setComboCount(std::int32_t combo) { comboCount_ = combo; }
    void setDropScore(std::int32_t points) { dropScore_ = points; }
    void setComboSoundIndex(std::int32_t index) { comboSoundIndex_ = index; }
    void setTotalScore(std::int32_t total) { totalScore_ = total; }
    void setHighScoreCount(std::int32_t count) { highScoreCount_ = count; }

  private:
    std::int32_t score_ = 0;
    std::int32_t highScore_ = 0;
    std::int32_t lastScore_ = 0;
    std::int32_t comboCount_ = 0;
    std::int32_t dropScore_ = 0;
    std::int32_t comboSoundIndex_ = 0;
    std::int32_t totalScore_ = 0;
    std::int32_t highScoreCount_ = 0;
};
