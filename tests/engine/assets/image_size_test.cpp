/*
 * Feeds readImageSize byte strings that hold little more than image headers and compares the
 * result with the expected size, or with nullopt where the bytes must be refused. Valid PNG and
 * JPEG headers come from the fixture's builders, and damaged variants are made by cutting or
 * patching them. One table drives all the cases, so a new format or defect needs only a new row.
 */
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

// The first 30 bytes of files cwebp wrote for a 37 x 21 picture: lossless; lossy with alpha (the
// extended form); lossy without alpha.
const std::string WEBP_LOSSLESS(
    "RIFF\x1c\0\0\0WEBPVP8L\x0f\0\0\0\x2f\x24\x00\x05\x10\x07\x10\xfd\x8f\x02", 30);
// The explicit length of 30 is needed because the data contains zero bytes; without it the string
// would end at the first one.
const std::string WEBP_EXTENDED("RIFF\x72\0\0\0WEBPVP8X\x0a\0\0\0\x10\0\0\0\x24\0\0\x14\0\0", 30);
const std::string WEBP_LOSSY(
    "RIFF\x4e\0\0\0WEBPVP8 \x42\0\0\0\x90\x03\x00\x9d\x01\x2a\x25\x00\x15\x00", 30);

TEST(ImageSize, ReadsPngJpegAndWebpHeadersAndRefusesEverythingElse) {
    const std::string png = pngHeader(984, 1688);
    const std::string jpeg = jpegHeader(640, 480);
    std::string idatFirst = png;
    // The chunk type starts at byte 12, after the 8-byte signature and the 4-byte length. The
    // replacement is equally long, so the size fields stay in place and only the type is wrong.
    idatFirst.replace(12, 4, "IDAT");
    std::string fillBytes = jpeg;
    // Index 2 is just past the start-of-image marker, so the extra 0xFF bytes pad the front of the
    // next marker.
    fillBytes.insert(2, "\xFF\xFF");
    // A Huffman table segment shares the marker range of the frame headers.
    std::string tablesFirst = std::string("\xFF\xD8\xFF\xC4", 4) + testing::bigEndian(7, 2) +
                              std::string(5, '\0') + jpeg.substr(2);
    // A segment's length includes its own two bytes: 2 here means an empty body, and the 7 above
    // covers them and five zero bytes.
    std::string scanFirst = std::string("\xFF\xD8\xFF\xDA", 4) + testing::bigEndian(2, 2);

    // The cuts fall at chosen places. The PNG height occupies bytes 20 to 23, so 22 bytes leave
    // half of it. The JPEG frame segment is 19 bytes long, so dropping 14 ends the data just
    // before the height. The width 0x80000000 is one more than a 32-bit int can hold.
    const SizeCase cases[] = {
        {"png", png, ImageSize{984, 1688}},
        {"png one pixel", pngHeader(1, 1), ImageSize{1, 1}},
        {"png with data after the header", png + "rest of the file", ImageSize{984, 1688}},
        {"jpeg baseline", jpeg, ImageSize{640, 480}},
        {"jpeg progressive", jpegHeader(3, 5, 0xC2), ImageSize{3, 5}},
        {"jpeg with fill bytes", fillBytes, ImageSize{640, 480}},
        {"jpeg with tables before the frame", tablesFirst, ImageSize{640, 480}},
        {"webp lossless", WEBP_LOSSLESS, ImageSize{37, 21}},
        {"webp extended", WEBP_EXTENDED, ImageSize{37, 21}},
        {"webp lossy", WEBP_LOSSY, ImageSize{37, 21}},
        {"webp cut short", WEBP_LOSSLESS.substr(0, 24), std::nullopt},
        {"webp lossless without its signature byte",
         std::string(WEBP_LOSSLESS).replace(20, 1, "\x00"), std::nullopt},
        {"webp lossy without its start code", std::string(WEBP_LOSSY).replace(23, 1, "\x00"),
         std::nullopt},
        {"riff of another kind", std::string(WEBP_LOSSLESS).replace(8, 4, "WAVE"), std::nullopt},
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
