// The page's recording of its session, for "index.html?record": kept in memory as the session
// goes (the browser gives the page no file to write as it goes) and offered through the page's
// hook, window.tavolin.recording() and window.tavolin.downloadRecording(), each ending it with
// the state of the moment.
#pragma once

#include "engine/session/session_recorder.h"

namespace web {

// Starts recording and adds the two functions to window.tavolin. Called once the view has its
// size and the data directory its files, just before the game launches.
void startPageRecording(eng::SessionRecorder::FinalState finalState);

}  // namespace web
