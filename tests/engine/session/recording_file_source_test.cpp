// A recording file read line by line in bounded memory: lines that straddle its reads come out
// whole, a line past the limit is reported without reading on, a cut last line is handed over
// as what it is, and what is no regular file (a directory, a pipe, a device) is never read.
#include "engine/session/recording_file_source.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace eng {
namespace {

class RecordingFileSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = (std::filesystem::temp_directory_path() / "tavolin-source-XXXXXX").string();
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string write(const std::string& text) {
        const std::string path = dir + "/recording.txt";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Every line, then "END:<rest>", "TOO_LONG:<size>" or "FAILED:<problem>".
    static std::vector<std::string> drain(RecordingSource& source) {
        std::vector<std::string> lines;
        for (;;) {
            std::string_view line;
            switch (source.next(line)) {
                case RecordingSource::LINE:
                    lines.emplace_back(line);
                    continue;
                case RecordingSource::END:
                    lines.push_back("END:" + std::string(line));
                    return lines;
                case RecordingSource::TOO_LONG:
                    lines.push_back("TOO_LONG:" + std::to_string(line.size()));
                    return lines;
                case RecordingSource::FAILED:
                    lines.push_back("FAILED:" + source.problem());
                    return lines;
            }
        }
    }

    std::string dir;
};

TEST_F(RecordingFileSourceTest, LinesAcrossReadsComeOutWholeInFileAndTextAlike) {
    // Lines around the 64 KiB reads, one just under the limit, a blank one and a cut end.
    const std::string longLine(100000, 'x');
    const std::string middle(65535, 'y');
    const std::string text = "a\n" + middle + "\n\n" + longLine + "\nb\r\ncut";
    RecordingFileSource file(write(text), longLine.size(), 1 << 20);
    ASSERT_TRUE(file.isOpen()) << file.problem();
    const std::vector<std::string> expected = {"a", middle, "", longLine, "b\r", "END:cut"};
    EXPECT_EQ(drain(file), expected);
    RecordingText inMemory(text, longLine.size());
    EXPECT_EQ(drain(inMemory), expected);
}

TEST_F(RecordingFileSourceTest, ALineOverTheLimitIsReportedWithItsStartOnly) {
    const std::string text = "first\n" + std::string(300000, 'z') + "\nlast\n";
    RecordingFileSource file(write(text), 1000, 1 << 20);
    EXPECT_EQ(drain(file), (std::vector<std::string>{"first", "TOO_LONG:1001"}));
    RecordingText inMemory(text, 1000);
    EXPECT_EQ(drain(inMemory), (std::vector<std::string>{"first", "TOO_LONG:1001"}));
    // A cut last line is held to the same limit.
    const std::string cutText = "first\n" + std::string(2000, 'z');
    RecordingText cut(cutText, 1000);
    EXPECT_EQ(drain(cut), (std::vector<std::string>{"first", "TOO_LONG:1001"}));
}

TEST_F(RecordingFileSourceTest, OnlyARegularFileWithinItsSizeIsOpened) {
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = write(std::string(2049, '\n'));
    const std::vector<std::pair<std::string, std::string>> refused = {
        {dir, "is a directory, not a recording"},
        {fifo, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {dir + "/missing", "cannot be read: No such file or directory"},
        {big, "holds 2049 bytes, more than the 2048 bytes a recording may hold"},
    };
    for (const auto& [path, problem] : refused) {
        RecordingFileSource source(path, 100, 2048);
        EXPECT_FALSE(source.isOpen()) << path;
        EXPECT_EQ(source.problem().substr(0, problem.size()), problem) << path;
        std::string_view line;
        EXPECT_EQ(source.next(line), RecordingSource::FAILED) << path;
    }
}

}  // namespace
}  // namespace eng
