// A layout's timeline that survives the screen's cleanups: a cleanup stops every action of a
// node, and the next entry of the screen runs a fresh timeline in the stopped one's place.
#pragma once

namespace eng {
class Node;
class Timeline;
}  // namespace eng

// The node's timeline under `tag`: `kept` while it still runs there, else a new one loaded from
// `file`, tagged and run. A timeline that never loaded (null `kept`) is not asked again.
eng::Timeline* keepTimeline(eng::Node* node, eng::Timeline* kept, int tag, const char* file);
