// Mutations of fuzz inputs for the replay runner, which stands in for libFuzzer where there is
// none. Unlike libFuzzer it is blind to coverage, so it leans on edits that matter to text
// formats: structural characters, tokens from the target's dictionary, extreme numbers, spliced
// halves and long repeats (deep nesting). The same seed always gives the same inputs, so a
// failure seen once can be replayed.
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
