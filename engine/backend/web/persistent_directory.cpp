#include "engine/backend/web/persistent_directory.h"

#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include "engine/core/log.h"

// persistent_directory.js
extern "C" {
void tavolinStorageMount(eng::PersistentDirectory* directory, const char* folder);
void tavolinStoragePersist();
}

extern "C" EMSCRIPTEN_KEEPALIVE void tavolinWebStorageRestored(eng::PersistentDirectory* directory,
                                                               int ok) {
    directory->restored(ok != 0);
}

namespace eng {

void PersistentDirectory::mount(std::string folder, Ready ready) {
    folder_ = std::move(folder);
    ready_ = std::move(ready);
    tavolinStorageMount(this, folder_.c_str());
}

void PersistentDirectory::persist() {
    tavolinStoragePersist();
}

void PersistentDirectory::restored(bool ok) {
    // The browser's file system makes every folder writable by all, and the engine refuses a
    // writable directory that others may write to.
    ::chmod(folder_.c_str(), 0700);
    if (!ok) {
        logf("storage: the browser keeps no storage for this page; '%s' lasts for this visit only",
             folder_.c_str());
    }
    Ready ready = std::move(ready_);
    ready_ = nullptr;
    if (ready) {
        ready(ok);
    }
}

}  // namespace eng
