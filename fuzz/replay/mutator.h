// Mutations of fuzz inputs for the replay runner, which stands in for libFuzzer where there is
// none. Blind to coverage, it favours edits that keep a JSON text valid, so that mutants get
// past the parser: a value replaced by a token of the target's dictionary or an extreme number,
// a bracketed value swapped for another, a value nested in itself thousands deep. Byte flips,
// cuts, splices and long repeats cover the parser's own paths. The same seed always gives the
// same inputs, so a failure seen once can be replayed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

class Mutator {
  public:
    Mutator(std::uint64_t seed, std::vector<std::string> tokens);

    // A new input made from `base` by one to four edits; a splice borrows from `other`.
    std::string mutate(const std::string& base, const std::string& other);
    // A number in [0, bound), bound > 0.
    std::size_t below(std::size_t bound);

  private:
    std::uint64_t next();
    void edit(std::string& text, const std::string& other);
    const std::string& token();

    std::uint64_t state_ = 0;
    std::vector<std::string> tokens_;
};

// The tokens of a libFuzzer dictionary file (lines `name="value"` or `"value"`, with \\, \" and
// \xNN escapes; '#' starts a comment). A missing file gives none.
std::vector<std::string> readDictionary(const std::string& path);

}  // namespace fuzz
