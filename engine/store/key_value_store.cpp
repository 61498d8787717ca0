/*
 * Keeps booleans and 32-bit integers in a sorted map in memory and mirrors that map to a JSON
 * file. Reads and changes load the file on first use through ensureLoaded(). A change that alters
 * the map goes through changed(), which marks the store unsaved and calls save() unless a batch is
 * open; save() in turn declines while writes are held or the file is to be left alone. The
 * unsaved_ flag ties this together: it stays set until a write succeeds or reload() drops it, so a
 * closing batch, a released hold or saveUnsaved() can write what was kept back.
 */
#include "engine/store/key_value_store.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "engine/files/json_document.h"

namespace eng {
namespace {

// A file of many bad entries names only the first ones.
constexpr std::size_t MAX_NAMED_ENTRIES = 8;

}  // namespace

KeyValueStore& KeyValueStore::shared() {
    static KeyValueStore instance;
    return instance;
}

bool KeyValueStore::getBool(std::string_view key, bool defaultValue) {
    ensureLoaded();
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        return defaultValue;
    }
    if (const bool* value = std::get_if<bool>(&found->second)) {
        return *value;
    }
    logf("KeyValueStore: \"%.*s\" holds an integer, not a boolean; reading the default",
         int(key.size()), key.data());
    return defaultValue;
}

std::int32_t KeyValueStore::getInt(std::string_view key, std::int32_t defaultValue) {
    ensureLoaded();
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        return defaultValue;
    }
    if (const std::int32_t* value = std::get_if<std::int32_t>(&found->second)) {
        return *value;
    }
    logf("KeyValueStore: \"%.*s\" holds a boolean, not an integer; reading the default",
         int(key.size()), key.data());
    return defaultValue;
}

void KeyValueStore::setBool(std::string_view key, bool value) {
    set(key, Value(value));
}

void KeyValueStore::setInt(std::string_view key, std::int32_t value) {
    set(key, Value(value));
}

void KeyValueStore::set(std::string_view key, Value value) {
    ensureLoaded();
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        entries_.emplace(std::string(key), value);
    } else if (found->second != value) {
        // Variants compare by type as well as value: over a stored true, the integer 1 counts as a
        // change and turns the entry into an integer.
        found->second = value;
    } else if (!unsaved_) {
        // Returns early only when the file is up to date. With a change outstanding, setting an
        // equal value goes on to changed() and so tries the write again.
        return;
    }
    changed();
}

void KeyValueStore::changed() {
    // Set before save(), which may return without writing; the flag is then the record that the
    // file is behind.
    unsaved_ = true;
    if (openBatches_ == 0) {
        save();
    }
}

KeyValueStore::Batch::Batch() {
    ++shared().openBatches_;
}

KeyValueStore::Batch::~Batch() {
    KeyValueStore& store = shared();
    // With two batches open, closing the inner one takes the count from 2 to 1 and writes nothing;
    // closing the outer one reaches 0 and saves once, if anything changed.
    if (--store.openBatches_ == 0 && store.unsaved_) {
        store.save();
    }
}

bool KeyValueStore::has(std::string_view key) {
    ensureLoaded();
    return entries_.find(key) != entries_.end();
}

void KeyValueStore::remove(std::string_view key) {
    ensureLoaded();
    auto found = entries_.find(key);
    if (found != entries_.end()) {
        entries_.erase(found);
        changed();
    }
}

void KeyValueStore::setWritesHeld(bool held) {
    // Must come before the assignment: a first load runs reload(), which resets writesHeld_ and
    // would undo the hold just set.
    ensureLoaded();
    writesHeld_ = held;
    if (!held && unsaved_ && openBatches_ == 0) {
        save();
    }
}

bool KeyValueStore::hasUnsavedChanges() {
    ensureLoaded();
    return unsaved_;
}

bool KeyValueStore::saveUnsaved() {
    ensureLoaded();
    if (unsaved_ && openBatches_ == 0) {
        save();
    }
    // save() clears the flag only on a successful write, so this is false when a change is still
    // held, batched, refused or failed to write.
    return !unsaved_;
}

bool KeyValueStore::leavesFileAlone() {
    ensureLoaded();
    return leavesFileAlone_;
}

const KeyValueStore::Entries& KeyValueStore::entries() {
    ensureLoaded();
    return entries_;
}

const std::string& KeyValueStore::filePath() {
    ensureLoaded();
    return filePath_;
}

void KeyValueStore::ensureLoaded() {
    if (!loaded_) {
        reload();
    }
}

void KeyValueStore::reload() {
    // Set before the early returns below, so that a missing or unreadable file is not tried again
    // on every call. openBatches_ is not reset, since batches still alive will count it down.
    loaded_ = true;
    unsaved_ = false;
    writesHeld_ = false;
    leavesFileAlone_ = false;
    entries_.clear();
    // Without a writable directory (FileUtils says why) there is no file to read or write.
    const std::string dir = FileUtils::shared().writableDirectory();
    filePath_ = dir.empty() ? std::string() : dir + "settings.json";
    if (filePath_.empty()) {
        leavesFileAlone_ = true;
        return;
    }

    // No file is a fresh installation: every read gives its default.
    const StoredFile file = FileUtils::shared().readStoredFile(filePath_, MAX_FILE_BYTES);
    if (file.state == STORED_FILE_ABSENT) {
        // leavesFileAlone_ stays false here, so the first change creates the file.
        return;
    }
    if (file.state == STORED_FILE_UNREADABLE) {
        logf(
            "KeyValueStore: cannot read %s: %s; running on the defaults and leaving the file as it "
            "is: nothing is saved until the game starts with it readable",
            filePath_.c_str(), file.problem.c_str());
        leavesFileAlone_ = true;
        return;
    }
    rapidjson::Document document;
    if (!parseJson(file.content, "KeyValueStore: " + filePath_, document,
                   "starting with an empty store")) {
        return;
    }
    if (!document.IsObject()) {
        logf("KeyValueStore: %s does not hold a JSON object; starting with an empty store",
             filePath_.c_str());
        return;
    }

    Entries loaded;
    std::string rejected;
    std::size_t rejectedCount = 0;
    const rapidjson::Value& root = document;
    for (const auto& member : root.GetObject()) {
        std::string key(member.name.GetString(), member.name.GetStringLength());
        if (member.value.IsBool()) {
            // If a key appears twice in the file, the last accepted value wins.
            loaded.insert_or_assign(std::move(key), Value(member.value.GetBool()));
        } else if (member.value.IsInt()) {
            loaded.insert_or_assign(std::move(key), Value(std::int32_t(member.value.GetInt())));
        } else if (++rejectedCount <= MAX_NAMED_ENTRIES) {
            rejected += rejected.empty() ? "\"" : ", \"";
            rejected += key + "\"";
        }
    }
    // With 11 rejected entries, the loop names the first 8 and this adds "and 3 more".
    if (rejectedCount > MAX_NAMED_ENTRIES) {
        rejected += " and " + std::to_string(rejectedCount - MAX_NAMED_ENTRIES) + " more";
    }
    if (!rejected.empty()) {
        logf(
            "KeyValueStore: %s: left out the entries that are neither a boolean nor a 32-bit "
            "integer: %s",
            filePath_.c_str(), rejected.c_str());
    }
    entries_ = std::move(loaded);
}

void KeyValueStore::save() {
    if (writesHeld_ || leavesFileAlone_) {
        // unsaved_ keeps its value, so the change is still known to be waiting.
        return;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    writer.StartObject();
    for (const auto& [key, value] : entries_) {
        writer.Key(key.data(), rapidjson::SizeType(key.size()));
        if (const bool* flag = std::get_if<bool>(&value)) {
            writer.Bool(*flag);
        } else {
            writer.Int(std::get<std::int32_t>(value));
        }
    }
    writer.EndObject();
    std::string text(buffer.GetString(), buffer.GetSize());
    text.push_back('\n');
    unsaved_ = !FileUtils::shared().writeFileAtomically(filePath_, text);
    if (unsaved_) {
        logf("KeyValueStore: the change is kept in memory only");
    }
}

}  // namespace eng
