// The key-value store's loader on any "settings.json": the store always starts; it keeps only
// the file's booleans and 32-bit integers, each under a key the file has; anything it leaves out
// is logged; a store written after a change reads back as it was left; and a file beyond the
// store's size limit is logged and never replaced.
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/temporary_data_directory.h"

namespace {

using eng::KeyValueStore;
using fuzz::require;

std::string settingsFile;

// Whether the file's `member` holds `value`, of the same type.
bool holds(const rapidjson::Value& member, const KeyValueStore::Value& value) {
    if (const bool* flag = std::get_if<bool>(&value)) {
        return member.IsBool() && member.GetBool() == *flag;
    }
    return member.IsInt() && member.GetInt() == std::get<std::int32_t>(value);
}

bool hasOtherValues(const rapidjson::Value& root) {
    for (const auto& member : root.GetObject()) {
        if (!member.value.IsBool() && !member.value.IsInt()) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogToStandardError(false);
    static fuzz::TemporaryDataDirectory data("tavolin-fuzz-store");
    settingsFile = data.path() + "settings.json";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    KeyValueStore& store = KeyValueStore::shared();
    std::ofstream(settingsFile, std::ios::binary | std::ios::trunc)
        .write(text.data(), std::streamsize(text.size()));

    bool logged = false;
    {
        eng::LogCapture log;
        store.reload();
        logged = !log.lines().empty();
    }
    const KeyValueStore::Entries loaded = store.entries();

    // A file longer than the store reads is refused as unreadable, and never replaced.
    if (text.size() > KeyValueStore::MAX_FILE_BYTES) {
        require(loaded.empty() && logged, "a file beyond the limit is logged and nothing kept");
        store.setInt("coin", 1);
        std::ifstream file(settingsFile, std::ios::binary);
        require(std::string(std::istreambuf_iterator<char>(file), {}) == text,
                "a file beyond the limit is left as it is");
        return 0;
    }

    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError() || !document.IsObject()) {
        require(loaded.empty(), "nothing kept from a file that is no JSON object");
        require(logged, "a file that is no JSON object is logged");
    } else {
        // A key may come more than once. The members go through a const value: clang finds
        // RapidJSON's mutable iterators' comparisons ambiguous in C++20.
        const rapidjson::Value& root = document;
        std::map<std::string, std::vector<const rapidjson::Value*>, std::less<>> members;
        for (const auto& member : root.GetObject()) {
            std::string name(member.name.GetString(), member.name.GetStringLength());
            members[name].push_back(&member.value);
        }
        for (const auto& entry : loaded) {
            auto found = members.find(entry.first);
            require(
                found != members.end() && std::any_of(found->second.begin(), found->second.end(),
                                                      [&](const rapidjson::Value* member) {
                                                          return holds(*member, entry.second);
                                                      }),
                "every entry kept is in the file");
        }
        require(!hasOtherValues(document) || logged, "every entry left out is logged");
    }

    // A change under a key hardly any file holds, written through the real save.
    const std::string probe("\0fuzz probe", 11);
    KeyValueStore::Entries expected = loaded;
    expected.insert_or_assign(probe, KeyValueStore::Value(std::int32_t(-7)));
    store.setInt(probe, -7);
    eng::LogCapture log;
    store.reload();
    require(store.entries() == expected, "the written store reads back as it was left");
    require(log.lines().empty(), "the written store reads back without a log line");
    return 0;
}
