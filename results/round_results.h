// The results of a finished round: the log line, the result popup's labels, the sounds and the
// advert, and the choice between the plain result and the new record.
#pragma once

#include <functional>

class ResultPopup;
class Scoring;

// Shows them for the round's score and best; a round that ended on the best runs `showRecord`
// in place of opening the result popup.
void showRoundResults(const Scoring& scoring, ResultPopup& resultPopup,
                      const std::function<void()>& showRecord);
