// The properties a fuzz target checks beyond "no crash". A broken one aborts, so the fuzzer
// (or the replay runner) keeps the input exactly as it would for a crash.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "fuzz: property broken: %s\n", property);
        std::abort();
    }
}

}  // namespace fuzz
