// The keys of the game screen's one-shot callbacks. Scheduling a key again replaces its pending
// callback, which is how a burst of events leads to one call; code and tests name a callback by
// these constants only.
#pragma once

namespace timer_keys {

// The line check and what follows it, after a drop.
inline constexpr const char* LINE_CHECK = "delaycheck";
// The game-over test after a release.
inline constexpr const char* GAME_OVER_TEST = "checkGameOver1036";
// The grey test of a freshly dealt tray.
inline constexpr const char* GREY_TEST = "checkPreBlock";
// The game-over test of a restored round.
inline constexpr const char* RESTORED_GAME_OVER_TEST = "checkPreBlock11";
// The result popup, after the board has greyed.
inline constexpr const char* RESULTS = "schedule2581";
// The tutorial hand's back-and-forth, once the step has appeared.
inline constexpr const char* TUTORIAL_HAND = "repeat";
// The running score label's start, after a burst of gains.
inline constexpr const char* SCORE_LABEL = "changecointext";

// The callbacks a round leaves pending. A new round cancels them, so that a line check or a
// result popup of the old round cannot land in the new one.
inline constexpr const char* ROUND[] = {
    LINE_CHECK, GAME_OVER_TEST, GREY_TEST, RESTORED_GAME_OVER_TEST, RESULTS, TUTORIAL_HAND,
};

}  // namespace timer_keys
