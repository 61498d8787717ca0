// The six cell colours as the game draws them (the committed sprite frames), seen by eyes
// without red, green or blue cones and without hue at all: every two colours a player must tell
// apart differ by their faces (CIEDE2000 at least 12) or, failing that, by their marks, whose
// shapes overlap less than half. The same holds for a greyed tray piece against every colour,
// and for the line preview's recolouring against the cell it recolours.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/release_pool.h"
#include "engine/files/file_utils.h"
#include "tests/resources/colour_vision.h"

namespace {

using colour::Lab;
using colour::Rgb;
using colour::Vision;

constexpr double MIN_FACE_DELTA_E = 12;
constexpr double MAX_MARK_OVERLAP = 0.5;
// A mark of fewer pixels than this does not show.
constexpr int MIN_MARK_PIXELS = 150;
// A face pixel this much lighter or darker than the face beside it belongs to the mark.
constexpr double MARK_LIGHTNESS_STEP = 10;
// The tint a tray piece that fits nowhere is drawn with (the game's grey).
constexpr double GREY_TINT = 120.0 / 255.0;

// In the 108-pixel frame, y down: the mark stands inside the middle square; the strips beside
// it are plain face.
constexpr int MARK_LOW = 28, MARK_HIGH = 80;
constexpr int STRIP_TOP = 30, STRIP_BOTTOM = 76;
constexpr int LEFT_STRIP[2] = {14, 26};
constexpr int RIGHT_STRIP[2] = {82, 94};

// One frame's pixels as linear light, with the tint the renderer multiplies them by.
struct Tile {
    std::string name;
    int width = 0, height = 0;
    std::vector<Rgb> pixels;

    const Rgb& at(int x, int y) const { return pixels[std::size_t(y * width + x)]; }
};

using Mask = std::vector<bool>;

class ColourSafety : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        eng::FileUtils::shared().setResourceRoot(TAVOLIN_RESOURCE_ROOT);
        ASSERT_TRUE(eng::SpriteFrameCache::shared().addSpriteSheet("res/csb/cube.plist"));
        const std::string sheet = std::string(TAVOLIN_RESOURCE_ROOT) + "/res/csb/cube.png";
        image = cairo_image_surface_create_from_png(sheet.c_str());
        ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    }
    static void TearDownTestSuite() {
        cairo_surface_destroy(image);
        eng::SpriteFrameCache::shared().removeAll();
        eng::TextureCache::shared().removeAll();
        eng::ReleasePool::shared().drain();
        eng::FileUtils::shared().setResourceRoot("");
    }

    static Tile tile(const std::string& name, double tint = 1) {
        Tile t;
        t.name = name;
        eng::SpriteFrame* frame = eng::SpriteFrameCache::shared().find(name);
        EXPECT_NE(frame, nullptr) << name;
        if (!frame) {
            return t;
        }
        const eng::Rect& r = frame->rect();
        t.width = int(r.size.width);
        t.height = int(r.size.height);
        const unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (int y = 0; y < t.height; ++y) {
            for (int x = 0; x < t.width; ++x) {
                const std::uint32_t word = *reinterpret_cast<const std::uint32_t*>(
                    data + (int(r.origin.y) + y) * stride + (int(r.origin.x) + x) * 4);
                const double alpha = double(word >> 24) / 255;
                auto channel = [&](int shift) {
                    const double premultiplied = double((word >> shift) & 0xFF) / 255;
                    const double value = alpha > 0 ? premultiplied / alpha : 0;
                    // The renderer multiplies the sRGB values by the tint.
                    return colour::linearFromSrgb(std::min(1.0, value) * tint);
                };
                t.pixels.push_back({channel(16), channel(8), channel(0)});
            }
        }
        return t;
    }

    static cairo_surface_t* image;
};

cairo_surface_t* ColourSafety::image = nullptr;

double lightness(Vision vision, const Rgb& pixel) {
    return colour::labFromLinear(colour::simulate(vision, pixel)).l;
}

bool inStrip(int x) {
    return (x >= LEFT_STRIP[0] && x <= LEFT_STRIP[1]) ||
           (x >= RIGHT_STRIP[0] && x <= RIGHT_STRIP[1]);
}

// The face as that vision sees it: the mean of the plain strips beside the mark.
Lab faceColour(const Tile& t, Vision vision) {
    Rgb sum;
    int count = 0;
    for (int y = STRIP_TOP; y <= STRIP_BOTTOM; ++y) {
        for (int x = 0; x < t.width; ++x) {
            if (inStrip(x)) {
                const Rgb seen = colour::simulate(vision, t.at(x, y));
                sum = {sum.r + seen.r, sum.g + seen.g, sum.b + seen.b};
                ++count;
            }
        }
    }
    return colour::labFromLinear({sum.r / count, sum.g / count, sum.b / count});
}

// The mark as that vision sees it: the pixels of the middle square whose lightness stands
// apart from the plain face of their own row (the face's gradient runs down it).
Mask markMask(const Tile& t, Vision vision) {
    Mask mask(std::size_t(t.width * t.height), false);
    for (int y = MARK_LOW; y <= MARK_HIGH; ++y) {
        std::vector<double> beside;
        for (int x = 0; x < t.width; ++x) {
            if (inStrip(x)) {
                beside.push_back(lightness(vision, t.at(x, y)));
            }
        }
        std::nth_element(beside.begin(), beside.begin() + long(beside.size() / 2), beside.end());
        const double face = beside[beside.size() / 2];
        for (int x = MARK_LOW; x <= MARK_HIGH; ++x) {
            mask[std::size_t(y * t.width + x)] =
                std::abs(lightness(vision, t.at(x, y)) - face) >= MARK_LIGHTNESS_STEP;
        }
    }
    return mask;
}

int pixelCount(const Mask& mask) {
    return int(std::count(mask.begin(), mask.end(), true));
}

// Shared pixels over all pixels of the two marks.
double overlap(const Mask& one, const Mask& two) {
    int both = 0, either = 0;
    for (std::size_t i = 0; i < one.size(); ++i) {
        both += one[i] && two[i];
        either += one[i] || two[i];
    }
    return either ? double(both) / either : 1;
}

// For the table: the smallest face difference of a family of pairs, and how many pairs their
// marks tell apart, with the largest overlap among those.
struct Smallest {
    double deltaE = 1e9;
    int byMarks = 0;
    double largestOverlap = 0;
};

// Checks that the two tiles stay apart for that vision; marks may stand in for the faces only
// where they differ (`sameMark` says they cannot).
void expectApart(const Tile& one, const Tile& two, Vision vision, bool sameMark,
                 Smallest& smallest) {
    const double deltaE = colour::deltaE2000(faceColour(one, vision), faceColour(two, vision));
    smallest.deltaE = std::min(smallest.deltaE, deltaE);
    if (deltaE >= MIN_FACE_DELTA_E) {
        return;
    }
    ASSERT_FALSE(sameMark) << one.name << " and " << two.name << " under "
                           << colour::visionName(vision) << ": faces ΔE " << deltaE
                           << " and the same mark";
    const Mask a = markMask(one, vision), b = markMask(two, vision);
    const double shared = overlap(a, b);
    ++smallest.byMarks;
    smallest.largestOverlap = std::max(smallest.largestOverlap, shared);
    EXPECT_TRUE(pixelCount(a) >= MIN_MARK_PIXELS && pixelCount(b) >= MIN_MARK_PIXELS &&
                shared < MAX_MARK_OVERLAP)
        << one.name << " and " << two.name << " under " << colour::visionName(vision)
        << ": faces ΔE " << deltaE << " < " << MIN_FACE_DELTA_E << ", marks of " << pixelCount(a)
        << " and " << pixelCount(b) << " pixels overlapping " << shared;
}

std::string frameName(int colourNumber, bool raised) {
    return "cube_" + std::to_string(colourNumber) + (raised ? "_p.png" : ".png");
}

// The measure itself, against pairs of Sharma, Wu and Dalal's test data for CIEDE2000 (Color
// Research and Application 30(1), 2005), hue wrap-around and large differences included.
TEST(DeltaE2000, MatchesTheReferencePairs) {
    struct Pair {
        Lab one, two;
        double deltaE;
    };
    const Pair pairs[] = {
        {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
        {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
        {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
        {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
        {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    };
    for (const Pair& p : pairs) {
        EXPECT_NEAR(colour::deltaE2000(p.one, p.two), p.deltaE, 1e-4);
        EXPECT_NEAR(colour::deltaE2000(p.two, p.one), p.deltaE, 1e-4) << "symmetric";
    }
}

TEST_F(ColourSafety, EveryColourStaysApartForEveryVision) {
    std::vector<Tile> board, tray, grey;
    for (int c = 1; c <= 6; ++c) {
        board.push_back(tile(frameName(c, false)));
        tray.push_back(tile(frameName(c, true)));
        grey.push_back(tile(frameName(c, true), GREY_TINT));
        grey.back().name = "grey " + grey.back().name;
    }
    std::printf(
        "smallest CIEDE2000 of the faces, and pairs told apart by their marks (largest "
        "overlap)\n%-14s %-22s %-22s %-22s\n",
        "", "board cells", "tray pieces", "grey piece / colour");
    for (Vision vision : colour::VISIONS) {
        SCOPED_TRACE(std::string(colour::visionName(vision)));
        // Board cells, and the line preview, which gives a board cell the plain face of the
        // held piece's colour.
        Smallest boardPairs, trayPairs, greyPairs;
        for (std::size_t a = 0; a < board.size(); ++a) {
            for (std::size_t b = a + 1; b < board.size(); ++b) {
                expectApart(board[a], board[b], vision, false, boardPairs);
                expectApart(tray[a], tray[b], vision, false, trayPairs);
            }
        }
        // A greyed piece of any colour against a live tray piece of every colour, its own too.
        for (std::size_t a = 0; a < grey.size(); ++a) {
            for (std::size_t b = 0; b < tray.size(); ++b) {
                expectApart(grey[a], tray[b], vision, a == b, greyPairs);
            }
        }
        auto cell = [](const Smallest& s) {
            char text[64];
            std::snprintf(text, sizeof text, "%5.1f, %2d (%.2f)", s.deltaE, s.byMarks,
                          s.largestOverlap);
            return std::string(text);
        };
        std::printf("%-14s %-22s %-22s %-22s\n", std::string(colour::visionName(vision)).c_str(),
                    cell(boardPairs).c_str(), cell(trayPairs).c_str(), cell(greyPairs).c_str());
    }
}

}  // namespace
