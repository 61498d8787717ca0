// Each test gets a fresh, empty writable directory (a fresh installation) and a store that reads
// it, and leaves the engine's writable directory as it found it.
#pragma once

#include <gtest/gtest.h>

#include "engine/files/file_utils.h"
#include "engine/store/key_value_store.h"
#include "tests/engine/files/temp_directory.h"

class DataDirectoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::FileUtils::shared().setWritableDirectory(dir.path());
        eng::KeyValueStore::shared().reload();
    }
    void TearDown() override { eng::FileUtils::shared().setWritableDirectory(""); }

    eng::testing::TempDirectory dir;
};
