/*
 * Keeps the recording in one string, cutting off the old open line before appending.
 */
#include "engine/session/recording_memory.h"

namespace eng {

void RecordingMemory::write(std::string_view final, std::string_view open) {
    text_.resize(finalEnd_);
    text_ += final;
    finalEnd_ = text_.size();
    text_ += open;
}

}  // namespace eng
