// The key-value store's loader on any "settings.json": the store always starts; it keeps only
// the file's booleans and 32-bit integers, each under a key the file has; anything it leaves out
// is logged; and a store written after a change reads back as it was left.
#include <rapidjson/document.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "engine/store/key_value_store.h"
#include "fuzz/fuzz_check.h"

namespace {

using eng::KeyValueStore;
using fuzz::require;

std::string dataDirectory;

void removeDataDirectory() {
    std::error_code error;
    std::filesystem::remove_all(dataDirectory, error);
}

// Whether some member of the object `root` named `key` holds `value`, of the same type.
bool fileHolds(const rapidjson::Value& root, const std::string& key,
               const KeyValueStore::Value& value) {
    for (const auto& member : root.GetObject()) {
        if (std::string_view(member.name.GetString(), member.name.GetStringLength()) != key) {
            continue;
        }
        if (const bool* flag = std::get_if<bool>(&value)) {
            if (member.value.IsBool() && member.value.GetBool() == *flag) {
                return true;
            }
        } else if (member.value.IsInt() && member.value.GetInt() == std::get<std::int32_t>(value)) {
            return true;
        }
    }
    return false;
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
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tavolin-fuzz-store-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    dataDirectory = pattern + "/";
    std::atexit(removeDataDirectory);
    eng::FileUtils::shared().setWritableDirectory(dataDirectory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    KeyValueStore& store = KeyValueStore::shared();
    std::ofstream(dataDirectory + "settings.json", std::ios::binary | std::ios::trunc)
        .write(text.data(), std::streamsize(text.size()));

    bool logged = false;
    {
        eng::LogCapture log;
        store.reload();
        logged = !log.lines().empty();
    }
    const KeyValueStore::Entries loaded = store.entries();

    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError() || !document.IsObject()) {
        require(loaded.empty(), "nothing kept from a file that is no JSON object");
        require(logged, "a file that is no JSON object is logged");
    } else {
        for (const auto& [key, value] : loaded) {
            require(fileHolds(document, key, value), "every entry kept is in the file");
        }
        require(!hasOtherValues(document) || logged, "every entry left out is logged");
    }

    // A key the store cannot have read, written through the real save.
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
