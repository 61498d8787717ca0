// The writable directory of the browser build: a folder of the in-memory file system backed by
// the browser's IndexedDB, so that the store and the saved round outlive a reload or a closed
// tab. What it holds is read once at start-up, before the game may look; every write is copied
// back at once (writes that come while a copy runs are taken by one more copy after it).
#pragma once

#include <functional>
#include <string>

namespace eng {

class PersistentDirectory {
  public:
    using Ready = std::function<void(bool restored)>;

    PersistentDirectory() = default;
    PersistentDirectory(const PersistentDirectory&) = delete;
    PersistentDirectory& operator=(const PersistentDirectory&) = delete;

    // Mounts the storage at `folder` (made when missing) and reads it back. `ready` runs once,
    // later, from the browser's event loop: with false (logged) when the browser keeps no
    // storage for the page, in which case the folder still works for this visit only.
    void mount(std::string folder, Ready ready);
    // Copies the folder to the browser's storage soon.
    void persist();

    // From persistent_directory.js.
    void restored(bool ok);

    const std::string& folder() const { return folder_; }

  private:
    std::string folder_;
    Ready ready_;
};

}  // namespace eng
