/*
 * Checks how the shared FileUtils turns names into full paths and how it reads files. The fixture
 * points it at an empty temporary root with no added folders, and resets both afterwards, because
 * the instance outlives each test. The tests then register folders, create files and compare the
 * path found, for relative and absolute names alike. The remaining tests cover reading, the log
 * lines for failures, and paths formed relative to another file.
 */
#include "engine/files/file_utils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/log.h"
#include "tests/engine/files/temp_directory.h"

namespace eng {
namespace {

using testing::TempDirectory;

class SearchPaths : public ::testing::Test {
  protected:
    void SetUp() override {
        files.setResourceRoot(root.path());
        // An empty list still searches the root, which searchPaths() shows as an empty string.
        files.setSearchPaths({});
    }
    void TearDown() override {
        files.setResourceRoot("");
        files.setSearchPaths({});
    }

    FileUtils& files = FileUtils::shared();
    TempDirectory root;
};

struct LookupCase {
    const char* name;
    std::vector<const char*> filesPresent;
    const char* looked;
    // Relative to the root; "" when the lookup must fail.
    const char* expected;
};

// The folders the game registers at start-up, behind the root.
TEST_F(SearchPaths, FirstFolderHoldingTheFileWinsWithTheRootFirst) {
    // In the directory row, "res/a.png/x" makes res/a.png a folder, so the search passes over it
    // and finds res/csb/a.png.
    const LookupCase cases[] = {
        {"only in the last folder", {"res/csb/widget/a.png"}, "a.png", "res/csb/widget/a.png"},
        {"root before res", {"a.png", "res/a.png"}, "a.png", "a.png"},
        {"res before res/csb", {"res/csb/a.png", "res/a.png"}, "a.png", "res/a.png"},
        {"a name with a folder", {"res/csb/a.png"}, "csb/a.png", "res/csb/a.png"},
        {"a full relative name", {"res/csb/a.plist"}, "res/csb/a.plist", "res/csb/a.plist"},
        {"a directory is not a file", {"res/a.png/x", "res/csb/a.png"}, "a.png", "res/csb/a.png"},
        {"nowhere", {"res/b.png"}, "a.png", ""},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own tree and a reset list, so files and folders of an earlier row
        // cannot answer a later lookup.
        TempDirectory tree;
        files.setResourceRoot(tree.path());
        files.setSearchPaths({});
        files.addSearchPath("res");
        files.addSearchPath("res/csb");
        files.addSearchPath("res/csb/widget");
        for (const char* present : c.filesPresent) {
            tree.write(present, present);
        }
        // An empty expectation must stay empty; joined to the tree it would name a path instead of
        // a failed lookup.
        std::string expected = *c.expected ? tree.file(c.expected) : "";
        EXPECT_EQ(files.fullPathFor(c.looked), expected);
        EXPECT_EQ(files.exists(c.looked), *c.expected != '\0');
    }
}

TEST_F(SearchPaths, AListSetWithoutTheRootTriesTheRootLast) {
    files.setSearchPaths({"a", "b/"});
    // Folders are stored with a closing slash, and the root is appended because the list did not
    // name it. So x.txt is found in b/ before the root, while y.txt is found only in the root.
    EXPECT_EQ(files.searchPaths(), (std::vector<std::string>{"a/", "b/", ""}));
    root.write("x.txt", "root");
    root.write("b/x.txt", "b");
    EXPECT_EQ(files.fullPathFor("x.txt"), root.file("b/x.txt"));
    root.write("y.txt", "root");
    EXPECT_EQ(files.fullPathFor("y.txt"), root.file("y.txt"));
}

TEST_F(SearchPaths, AListThatNamesTheRootKeepsItsPlace) {
    files.setSearchPaths({"", "a"});
    EXPECT_EQ(files.searchPaths(), (std::vector<std::string>{"", "a/"}));
}

TEST_F(SearchPaths, AddingAListedFolderKeepsItsPlace) {
    files.addSearchPath("a");
    files.addSearchPath("b");
    // With its slash added, "a" is the same entry as "a/", so this call neither duplicates it nor
    // moves it behind "b/".
    files.addSearchPath("a/");
    EXPECT_EQ(files.searchPaths(), (std::vector<std::string>{"", "a/", "b/"}));
}

TEST_F(SearchPaths, AbsoluteFolderIsSearchedOutsideTheRoot) {
    TempDirectory elsewhere;
    elsewhere.write("x.txt", "elsewhere");
    files.addSearchPath(elsewhere.path());
    EXPECT_EQ(files.fullPathFor("x.txt"), elsewhere.file("x.txt"));
}

TEST_F(SearchPaths, AbsoluteNameIsTakenAsItIs) {
    // An absolute name comes back even when no such file exists, unlike a relative one, which
    // gives an empty string. A result from fullPathFor is therefore no proof of existence here.
    EXPECT_EQ(files.fullPathFor("/no/such/file.png"), "/no/such/file.png");
    EXPECT_FALSE(files.exists("/no/such/file.png"));
    root.write("here.txt", "x");
    EXPECT_TRUE(files.exists(root.file("here.txt")));
}

// Caches key on full paths and load files named relative to them, so a full path must resolve
// to itself even when the root was given relative to the current directory.
TEST_F(SearchPaths, FullPathsAreAbsoluteAndResolveToThemselves) {
    root.write("assets/res/a.png", "a");
    // The current directory belongs to the whole process, so it is saved here and restored at the
    // end.
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(root.path());
    for (const char* rootGiven : {"", "assets", "./assets/../assets"}) {
        SCOPED_TRACE(rootGiven);
        files.setResourceRoot(rootGiven);
        // Both folders are listed so that each root finds the file: the empty root through
        // "assets/res", the other two through "res". The third root also shows that "." and ".."
        // are gone from the result.
        files.setSearchPaths({"res", "assets/res"});
        std::string full = files.fullPathFor("a.png");
        EXPECT_EQ(full, root.file("assets/res/a.png"));
        EXPECT_EQ(files.fullPathFor(full), full);
    }
    std::filesystem::current_path(previous);
}

TEST_F(SearchPaths, ReadsWholeFilesByNameKeepingEveryByte) {
    // The length is given because of the zero byte in the middle. The "\r\n" would reveal a read
    // that translates line ends.
    const std::string binary("\x89PNG\0\r\n\xff", 8);
    root.write("data/bytes.bin", binary);
    files.addSearchPath("data");
    EXPECT_EQ(files.readText("bytes.bin"), binary);
    EXPECT_EQ(files.readBytes("bytes.bin"),
              std::vector<std::uint8_t>(binary.begin(), binary.end()));
    // readText and readBytes look a name up in the search folders, while readFile is given the
    // path itself.
    EXPECT_EQ(files.readFile(root.file("data/bytes.bin")), binary);
    root.write("empty.txt", "");
    // An empty file gives an empty string, which callers can tell from the nullopt of a missing
    // one.
    EXPECT_EQ(files.readText("empty.txt"), "");
}

TEST_F(SearchPaths, MissingOrUnreadableNamesReadAsNothingWithALogLine) {
    LogCapture log;
    EXPECT_EQ(files.readText("missing.txt"), std::nullopt);
    EXPECT_TRUE(log.contains("missing.txt"));
    EXPECT_EQ(files.readBytes("missing.txt"), std::nullopt);

    // A missing file read by its path is an ordinary outcome (a first launch), not news.
    log.clear();
    EXPECT_EQ(files.readFile(root.file("missing.txt")), std::nullopt);
    EXPECT_TRUE(log.lines().empty());

    std::filesystem::create_directories(root.file("folder"));
    EXPECT_EQ(files.readFile(root.file("folder")), std::nullopt);
    EXPECT_TRUE(log.contains("not a regular file"));
}

TEST_F(SearchPaths, PathBesideAFileIsInItsFolder) {
    EXPECT_EQ(FileUtils::pathBeside("/r/res/csb/cube.plist", "cube.png"), "/r/res/csb/cube.png");
    // The ".." cancels "csb", so the result is a normalised path that can be compared with others
    // as text.
    EXPECT_EQ(FileUtils::pathBeside("/r/res/csb/cube.plist", "../img/x.png"), "/r/res/img/x.png");
    EXPECT_EQ(FileUtils::pathBeside("/r/res/csb/cube.plist", "/abs/x.png"), "/abs/x.png");
}

}  // namespace
}  // namespace eng
