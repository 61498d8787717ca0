/*
 * Orders the two writes of a save: the round's file goes first, and its result decides whether the
 * key-value store may write. read() sets the flag that save() and isBehind() consult, so an
 * unreadable round file is protected only once read() has met it.
 */
#include "persistence/game_save.h"

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"
#include "persistence/saved_round_file.h"

GameSave& GameSave::shared() {
    static GameSave instance;
    return instance;
}

eng::StoredFile GameSave::read(const std::string& path) {
    eng::StoredFile file = eng::FileUtils::shared().readStoredFile(path, SAVED_ROUND_MAX_BYTES);
    roundFileLeftAlone_ = file.state == eng::STORED_FILE_UNREADABLE;
    if (roundFileLeftAlone_) {
        eng::logf(
            "%s: cannot be read: %s; a new round is played and the file is left as it is: "
            "nothing is saved until the game starts with it readable",
            path.c_str(), file.problem.c_str());
    }
    return file;
}

bool GameSave::save(const SavedRound& round) {
    eng::KeyValueStore& store = eng::KeyValueStore::shared();
    // The order of the operands matters: writeSavedRound() is not even called while either file is
    // being left alone.
    const bool written = !roundFileLeftAlone_ && !store.leavesFileAlone() && writeSavedRound(round);
    if (written) {
        unsaved_.reset();
    } else {
        unsaved_ = round;
    }
    store.setWritesHeld(!written);
    return written;
}

bool GameSave::retry() {
    if (unsaved_) {
        // A copy, because save() resets or assigns unsaved_ while its parameter still refers to
        // the round.
        const SavedRound round = *unsaved_;
        save(round);
    }
    eng::KeyValueStore::shared().saveUnsaved();
    return !isBehind();
}

bool GameSave::isBehind() {
    eng::KeyValueStore& store = eng::KeyValueStore::shared();
    return unsaved_ || roundFileLeftAlone_ || store.leavesFileAlone() || store.hasUnsavedChanges();
}
