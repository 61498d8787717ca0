/*
 * Forwards each typed key to the shared key-value store. The key's type picks the overload, and
 * the default is passed on reading, not stored by it.
 */
#include "persistence/settings_keys.h"

#include "engine/store/key_value_store.h"

namespace settings {

bool read(BoolKey key) {
    return eng::KeyValueStore::shared().getBool(key.name, key.defaultValue);
}

std::int32_t read(IntKey key) {
    return eng::KeyValueStore::shared().getInt(key.name, key.defaultValue);
}

void write(BoolKey key, bool value) {
    eng::KeyValueStore::shared().setBool(key.name, value);
}

void write(IntKey key, std::int32_t value) {
    eng::KeyValueStore::shared().setInt(key.name, value);
}

}  // namespace settings
