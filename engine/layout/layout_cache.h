// Layout files as parsed descriptions, each read once per process: the game builds the same
// popup's tree and timeline several times from one file.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/layout/layout_description.h"

namespace eng {

class LayoutCache {
  public:
    static LayoutCache& shared();

    // The description of the file the file utilities find for `path`, read and parsed on the
    // first request. Null, with a log line, when there is no such file or it is not a layout;
    // a file that failed is not read again. The description lives until removeAll.
    const LayoutDescription* find(std::string_view path);
    void removeAll();

  private:
    LayoutCache() = default;

    // By full path; empty for a file that could not be used.
    std::map<std::string, std::optional<LayoutDescription>, std::less<>> files_;
};

}  // namespace eng
