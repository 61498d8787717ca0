/*
 * Holds a single process-wide counter that each reported backend change raises by one.
 */
#include "engine/ui/text_backend_generation.h"

namespace eng {

namespace {

std::uint64_t generation = 1;

}  // namespace

std::uint64_t textBackendGeneration() {
    return generation;
}

void textBackendChanged() {
    ++generation;
}

}  // namespace eng
