#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"
#include "persistence/saved_round_file.h"
#include "tests/engine/files/temp_directory.h"
#include "tests/persistence/data_directory_fixture.h"

namespace {

using PlantedLink = DataDirectoryTest;

struct LinkCase {
    const char* file;
    std::function<void()> save;
    // What the file holds after the save.
    std::string saved;
};

// Another user who can prepare the data directory plants a link at a temporary's name, to make
// the game write through it into a file of their choice. The link is removed, never followed:
// what it names stays as it was (or absent), and the file is a file of the game's own.
TEST_F(PlantedLink, ALinkAtATemporaryNameIsNeverFollowed) {
    const SavedRound round = {{{3, 0}}, {{2, 4, 4}}};
    const LinkCase cases[] = {
        {"settings.json", [] { eng::KeyValueStore::shared().setInt("coin", 7); },
         "{\n  \"coin\": 7\n}\n"},
        {"blockgame.json", [&round] { writeSavedRound(round); }, serialiseSavedRound(round)},
    };
    for (const LinkCase& c : cases) {
        for (const bool targetExists : {true, false}) {
            SCOPED_TRACE(std::string(c.file) + (targetExists ? ", link to a file" : ", dangling"));
            eng::testing::TempDirectory elsewhere;
            const std::string target = elsewhere.file("precious");
            if (targetExists) {
                elsewhere.write("precious", "the owner's own");
            }
            const std::string temporary = dir.file(std::string(".") + c.file + ".tmp");
            ASSERT_EQ(::symlink(target.c_str(), temporary.c_str()), 0);

            c.save();
            EXPECT_EQ(elsewhere.listing(), targetExists ? std::vector<std::string>{"precious"}
                                                        : std::vector<std::string>{});
            EXPECT_EQ(elsewhere.read("precious"), targetExists ? "the owner's own" : "");
            EXPECT_FALSE(std::filesystem::is_symlink(dir.file(c.file)));
            EXPECT_EQ(dir.read(c.file), c.saved);
            std::error_code error;
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temporary, error)))
                << "no temporary left";
            eng::KeyValueStore::shared().remove("coin");
        }
    }
}

}  // namespace
