#include "engine/assets/image_size.h"

#include <gtest/gtest.h>

#include "tests/engine/assets/asset_fixture.h"

namespace eng {
namespace {

using testing::jpegHeader;
using testing::pngHeader;

struct SizeCase {
    const char* name;
    std::string bytes;
    std::optional<ImageSize> expected;
};

TEST(ImageSize, ReadsPngAndJpegHeadersAndRefusesEverythingElse) {
    const std::string png = pngHeader(984, 1688);
    const std::string jpeg = jpegHeader(640, 480);
    std::string idatFirst = png;
    idatFirst.replace(12, 4, "IDAT");
    std::string fillBytes = jpeg;
    fillBytes.insert(2, "\xFF\xFF");
    // A Huffman table segment shares the marker range of the frame headers.
    std::string tablesFirst = std::string("\xFF\xD8\xFF\xC4", 4) + testing::bigEndian(7, 2) +
                              std::string(5, '\0') + jpeg.substr(2);
    std::string scanFirst = std::string("\xFF\xD8\xFF\xDA", 4) + testing::bigEndian(2, 2);

    const SizeCase cases[] = {
        {"png", png, ImageSize{984, 1688}},
        {"png one pixel", pngHeader(1, 1), ImageSize{1, 1}},
        {"png with data after the header", png + "rest of the file", ImageSize{984, 1688}},
        {"jpeg baseline", jpeg, ImageSize{640, 480}},
        {"jpeg progressive", jpegHeader(3, 5, 0xC2), ImageSize{3, 5}},
        {"jpeg with fill bytes", fillBytes, ImageSize{640, 480}},
        {"jpeg with tables before the frame", tablesFirst, ImageSize{640, 480}},
        {"empty", "", std::nullopt},
        {"gif", "GIF89a\x10\x00\x10\x00", std::nullopt},
        {"text named .png", "not an image at all, just text", std::nullopt},
        {"png signature only", png.substr(0, 8), std::nullopt},
        {"png cut in the height", png.substr(0, 22), std::nullopt},
        {"png without IHDR first", idatFirst, std::nullopt},
        {"png zero width", pngHeader(0, 10), std::nullopt},
        {"png width beyond int", pngHeader(0x80000000u, 10), std::nullopt},
        {"jpeg cut in the frame header", jpeg.substr(0, jpeg.size() - 14), std::nullopt},
        {"jpeg scan before any frame", scanFirst, std::nullopt},
        {"jpeg zero height", jpegHeader(8, 0), std::nullopt},
        {"jpeg start only", "\xFF\xD8", std::nullopt},
    };
    for (const SizeCase& c : cases) {
        EXPECT_EQ(readImageSize(c.bytes), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace eng
