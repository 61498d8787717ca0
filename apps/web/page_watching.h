// The page's watching of a recording, for "index.html?watch": the page offers "打开录像" (a file
// picker, or a file dropped on it) and window.tavolin.watch(text), with buttons for pause, step
// and speed. The recording's files go into the page's own folder in memory, never the player's
// stored ones; the game starts once the recording's start is laid down and the content is here.
#pragma once

#include <functional>

#include "engine/session/recording_playback.h"

namespace web {

// Adds the panel and window.tavolin.watch and .watching. `launch` starts the game as the page
// would; `finalState` describes its end as the recording's final line does.
void offerPageWatching(std::function<bool()> launch, eng::RecordingPlayback::FinalState finalState);

}  // namespace web
