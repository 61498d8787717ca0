// Pictures of the game as tavolin-headless paints them, read back pixel by pixel: every board
// cell shows the colour the game state gives it (the line preview's included), and each popup's
// buttons and pictures lie where its layout puts them. The reference colours come from the art
// itself, so a change of the art does not break the test, while a misplaced or miscoloured cell
// or popup does.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/board.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/backend/software/image_decoding.h"
#include "engine/backend/software/software_renderer.h"
#include "engine/core/release_pool.h"
#include "engine/files/file_utils.h"
#include "engine/layout/lay_out.h"
#include "engine/layout/layout_loader.h"
#include "engine/layout/timeline.h"
#include "engine/scene/director.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "shell/game_scene.h"

namespace {

// The runner's frame: the design itself, one picture pixel per unit.
constexpr eng::Size SCREEN{984, 1688};
constexpr float CELL = 108;
// Half the side of the square of pixels averaged at each sample point: wider than the software
// blitter's spread of a texel, narrow enough to stay on one part of the art.
constexpr int PATCH = 3;
constexpr int SHIFT = 2;
// Cells are sampled right of their middle, clear of each colour's inner mark.
constexpr float FACE_OFFSET = 22;
// RGB distances: a picture within MATCH of its art is that art; a cell further than CELL_MATCH
// from every face is empty. Shots of cells come within 5 of their faces, shots of buttons within
// 10 of their art.
constexpr double MATCH = 24;
constexpr double CELL_MATCH = 16;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

double distance(Rgb a, Rgb b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

std::string describe(Rgb c) {
    std::ostringstream text;
    text << "(" << std::lround(c.r) << ", " << std::lround(c.g) << ", " << std::lround(c.b) << ")";
    return text.str();
}

// The mean colour of the square of pixels around (x, y), rows top first; the lowest alpha in it
// is reported too, so that a caller can refuse a sample of the art's transparent edge.
// With a `backdrop`, the pixels are laid over it as they would be drawn on it.
Rgb meanAround(const eng::Texture& image, int x, int y, int* lowestAlpha = nullptr,
               const Rgb* backdrop = nullptr) {
    Rgb sum;
    int count = 0;
    int alpha = 255;
    for (int py = y - PATCH; py <= y + PATCH; ++py) {
        for (int px = x - PATCH; px <= x + PATCH; ++px) {
            if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) {
                continue;
            }
            const std::uint8_t* p = &image.pixels()[(std::size_t(py) * image.width() + px) * 4];
            const double cover = backdrop ? p[3] / 255.0 : 1;
            const Rgb under = backdrop ? *backdrop : Rgb{};
            sum.r += p[0] * cover + under.r * (1 - cover);
            sum.g += p[1] * cover + under.g * (1 - cover);
            sum.b += p[2] * cover + under.b * (1 - cover);
            alpha = std::min(alpha, int(p[3]));
            ++count;
        }
    }
    if (lowestAlpha) {
        *lowestAlpha = alpha;
    }
    if (count == 0) {
        return {};
    }
    return {sum.r / count, sum.g / count, sum.b / count};
}

// A shot, and the world point to pixel mapping the software renderer used for it.
class Shot {
  public:
    explicit Shot(const std::string& path) : texture_(eng::loadDecodedTexture(path)) {
        if (texture_) {
            texture_->retain();
        }
    }
    ~Shot() {
        if (texture_) {
            texture_->release();
        }
    }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;

    bool loaded() const { return texture_ && !texture_->pixels().empty(); }
    Rgb at(eng::Vec2 world, eng::Vec2 pixelShift = {}) const {
        const eng::AffineTransform toPixel =
            eng::worldToPicture(SCREEN, texture_->width(), texture_->height());
        const eng::Vec2 pixel = toPixel.apply(world) + pixelShift;
        return meanAround(*texture_, int(std::floor(pixel.x)), int(std::floor(pixel.y)));
    }
    // The pixels of a world rectangle, each with the one at the same place in `other`.
    std::vector<std::pair<Rgb, Rgb>> pixelsBeside(const Shot& other, eng::Rect world) const {
        const eng::AffineTransform toPixel =
            eng::worldToPicture(SCREEN, texture_->width(), texture_->height());
        const eng::Vec2 a = toPixel.apply(world.origin);
        const eng::Vec2 b =
            toPixel.apply(world.origin + eng::Vec2(world.size.width, world.size.height));
        std::vector<std::pair<Rgb, Rgb>> pairs;
        for (int y = int(std::min(a.y, b.y)); y < int(std::max(a.y, b.y)); ++y) {
            for (int x = int(std::min(a.x, b.x)); x < int(std::max(a.x, b.x)); ++x) {
                pairs.emplace_back(pixel(x, y), other.pixel(x, y));
            }
        }
        return pairs;
    }
    // The sample nearest to `colour` within SHIFT pixels of the point: the blitter may have
    // moved the art by a texel, which matters where the art has sharp detail.
    Rgb nearestAround(eng::Vec2 world, Rgb colour) const {
        Rgb best = at(world);
        for (int dy = -SHIFT; dy <= SHIFT; ++dy) {
            for (int dx = -SHIFT; dx <= SHIFT; ++dx) {
                const Rgb sample = at(world, eng::Vec2(float(dx), float(dy)));
                if (distance(sample, colour) < distance(best, colour)) {
                    best = sample;
                }
            }
        }
        return best;
    }

  private:
    Rgb pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= texture_->width() || y >= texture_->height()) {
            return {};
        }
        const std::uint8_t* p = &texture_->pixels()[(std::size_t(y) * texture_->width() + x) * 4];
        return {double(p[0]), double(p[1]), double(p[2])};
    }

    eng::Texture* texture_ = nullptr;
};

// The relative luminance and contrast ratio of the web's accessibility guidelines (sRGB).
double luminance(Rgb c) {
    auto linear = [](double channel) {
        const double v = channel / 255;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(Rgb a, Rgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The art of a sprite frame at `offset` units from its middle (y up), as a shot would show it
// at scale 1; the art must be opaque there.
Rgb artAt(const eng::SpriteFrame* frame, eng::Vec2 offset) {
    const eng::Rect& r = frame->rect();
    const int x = int(std::floor(r.origin.x + r.size.width / 2 + offset.x));
    const int y = int(std::floor(r.origin.y + r.size.height / 2 - offset.y));
    int alpha = 0;
    const Rgb colour = meanAround(*frame->texture(), x, y, &alpha);
    EXPECT_GE(alpha, 250) << "a sample point on the art's transparent part";
    return colour;
}

// The picture a node of a layout shows: a button's normal picture, an image's or a sprite's.
const eng::SpriteFrame* pictureOf(eng::Node* node) {
    if (auto* button = dynamic_cast<eng::Button*>(node)) {
        return button->normalImage().frame();
    }
    if (auto* image = dynamic_cast<eng::ImageView*>(node)) {
        return image->image().frame();
    }
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) {
        return sprite->spriteFrame();
    }
    return nullptr;
}

// Points of a frame where its art is opaque and even (about the same colour a few pixels
// around), in pixels from the frame's top-left: there a shot shows the art's colour at any scale,
// whatever the blitter does at the art's edges.
std::vector<eng::Vec2> evenPointsOf(const eng::SpriteFrame* frame) {
    constexpr int GRID = 24;
    constexpr int REACH = 3;
    constexpr double EVEN = 16;
    const eng::Rect& r = frame->rect();
    const eng::Texture& art = *frame->texture();
    std::vector<eng::Vec2> points;
    for (int i = 1; i < GRID; ++i) {
        for (int j = 1; j < GRID; ++j) {
            const int x = int(r.origin.x + r.size.width * float(i) / GRID);
            const int y = int(r.origin.y + r.size.height * float(j) / GRID);
            int alpha = 0;
            const Rgb middle = meanAround(art, x, y, &alpha);
            bool even = alpha >= 250;
            for (auto [dx, dy] : {std::pair{-REACH, 0}, {REACH, 0}, {0, -REACH}, {0, REACH}}) {
                int around = 0;
                even = even && distance(meanAround(art, x + dx, y + dy, &around), middle) < EVEN &&
                       around >= 250;
            }
            if (even) {
                points.emplace_back(float(x) - r.origin.x, float(y) - r.origin.y);
            }
        }
    }
    return points;
}

// The share of a frame's even points that the shot shows in the art's colour, the frame drawn
// over the content of `node` (a sprite, or a node laid out like one); the points missed are
// described in `misses`.
double shownShare(const Shot& shot, const eng::Node* node, const eng::SpriteFrame* frame,
                  std::string* misses = nullptr) {
    const std::vector<eng::Vec2> points = evenPointsOf(frame);
    EXPECT_GE(points.size(), 8u) << "too few even points to judge the picture by";
    if (points.empty()) {
        return 0;
    }
    const eng::Rect& r = frame->rect();
    const eng::Size size = node->contentSize();
    int shown = 0;
    for (const eng::Vec2 point : points) {
        const Rgb art =
            meanAround(*frame->texture(), int(r.origin.x + point.x), int(r.origin.y + point.y));
        const eng::Vec2 world = node->convertToWorldSpace(
            eng::Vec2(point.x * size.width / r.size.width,
                      size.height - point.y * size.height / r.size.height));
        const Rgb seen = shot.nearestAround(world, art);
        if (distance(seen, art) <= MATCH) {
            ++shown;
        } else if (misses && misses->size() < 400) {
            *misses += " (" + std::to_string(int(world.x)) + ", " + std::to_string(int(world.y)) +
                       "): " + describe(seen) + " for " + describe(art) + ";";
        }
    }
    return double(shown) / double(points.size());
}

using Dumps = std::vector<std::unique_ptr<rapidjson::Document>>;

std::string argsOf(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    const std::string marker = "# args:";
    while (std::getline(file, line)) {
        if (line.rfind(marker, 0) == 0) {
            return line.substr(marker.size());
        }
    }
    return "";
}

// Runs the script in `directory` (the shots directory unless given), so that its shots land
// there; returns its dumps.
Dumps runScript(const std::string& name, const std::string& directory = TAVOLIN_SHOTS_DIR) {
    std::filesystem::create_directories(directory);
    const std::string script = std::string(TAVOLIN_PICTURE_SCRIPTS) + name;
    const std::string command = std::string("cd '") + directory + "' && " + TAVOLIN_HEADLESS + " " +
                                argsOf(script) + " '" + script + "' 2>/dev/null";
    Dumps dumps;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return dumps;
    }
    std::string out;
    std::array<char, 4096> chunk;
    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) {
        out.append(chunk.data(), n);
    }
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        auto dump = std::make_unique<rapidjson::Document>();
        dump->Parse(line.c_str());
        if (dump->IsObject()) {
            dumps.push_back(std::move(dump));
        }
    }
    return dumps;
}

std::string shotPath(const std::string& file) {
    return std::string(TAVOLIN_SHOTS_DIR) + file;
}

class Pictures : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        eng::FileUtils::shared().setResourceRoot(TAVOLIN_RESOURCE_DIR);
        eng::TextureCache::shared().setLoader(eng::loadDecodedTexture);
        for (const char* sheet : {"res/csb/cube.plist", "res/csb/popup.plist", "res/csb/main.plist",
                                  "res/csb/item.plist"}) {
            ASSERT_TRUE(eng::SpriteFrameCache::shared().addSpriteSheet(sheet)) << sheet;
        }
        eng::View& view = eng::Director::shared().view();
        view.setFrameSize(SCREEN);
        view.setDesignResolution(SCREEN, eng::RESOLUTION_POLICY_FIXED_HEIGHT);
    }
    static void TearDownTestSuite() {
        eng::SpriteFrameCache::shared().removeAll();
        eng::TextureCache::shared().removeAll();
        eng::ReleasePool::shared().drain();
        eng::FileUtils::shared().setResourceRoot("");
    }

    // Each cell colour's face, right of the middle, from the art.
    static Rgb face(int colorNumber) {
        const eng::SpriteFrame* frame =
            eng::SpriteFrameCache::shared().find("cube_" + std::to_string(colorNumber) + ".png");
        EXPECT_NE(frame, nullptr) << colorNumber;
        return frame ? artAt(frame, {FACE_OFFSET, 0}) : Rgb{};
    }

    // The colour digit the shot shows at a board cell: the nearest face, or '0' when none is
    // near.
    static char shownCell(const Shot& shot, eng::Vec2 boardCentre, int row, int column,
                          std::string& seen) {
        const eng::Vec2 centre = boardCentre + eng::Vec2(-378 + CELL * column, 378 - CELL * row);
        const Rgb sample = shot.at(centre + eng::Vec2(FACE_OFFSET, 0));
        int nearestColour = 0;
        double nearest = 0;
        for (int colorNumber = 1; colorNumber <= 6; ++colorNumber) {
            const double d = distance(sample, face(colorNumber));
            if (nearestColour == 0 || d < nearest) {
                nearest = d;
                nearestColour = colorNumber;
            }
        }
        seen = describe(sample) + ", " + std::to_string(nearest) + " from face " +
               std::to_string(nearestColour);
        const char best = nearest <= CELL_MATCH ? char('0' + nearestColour) : '0';
        return best;
    }

    // Compares the board the shot shows with `expected`, cell by cell.
    static void expectBoard(const Shot& shot, const rapidjson::Value& dump,
                            const std::vector<std::string>& expected) {
        const eng::Vec2 centre(float(dump["boardCenter"][0].GetDouble()),
                               float(dump["boardCenter"][1].GetDouble()));
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                std::string seen;
                const char shown = shownCell(shot, centre, r, c, seen);
                EXPECT_EQ(shown, expected[std::size_t(r)][std::size_t(c)])
                    << "cell (" << r << ", " << c << ") shows " << seen;
            }
        }
    }

    // The popup's named pictures, each where the layout puts it when its root is placed at
    // `rootPosition`: how many of them the shot shows as their art.
    static int picturesInPlace(const Shot& shot, const std::string& layout, eng::Vec2 rootPosition,
                               const std::vector<std::string>& names, bool reportMisses) {
        eng::Node* root = eng::loadLayout(layout);
        EXPECT_NE(root, nullptr) << layout;
        if (!root) {
            return 0;
        }
        eng::layOut(root, SCREEN);
        root->setPosition(rootPosition);
        int inPlace = 0;
        for (const std::string& name : names) {
            eng::Node* node = GameScene::findNode(root, name);
            const eng::SpriteFrame* picture = node ? pictureOf(node) : nullptr;
            EXPECT_NE(picture, nullptr) << layout << " has no picture named " << name;
            if (!picture) {
                continue;
            }
            const eng::Size size = node->contentSize();
            const eng::Vec2 middle =
                node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
            const Rgb art = artAt(picture, {0, 0});
            const Rgb shown = shot.nearestAround(middle, art);
            if (distance(art, shown) <= MATCH) {
                ++inPlace;
            } else if (reportMisses) {
                ADD_FAILURE() << name << " of " << layout << " at (" << middle.x << ", " << middle.y
                              << "): the shot shows " << describe(shown) << ", its art "
                              << describe(art);
            }
        }
        eng::ReleasePool::shared().drain();
        return inPlace;
    }

    static bool popupShown(const rapidjson::Value& dump, const char* popup) {
        const rapidjson::Value& value = dump["popups"][popup];
        return value.IsBool() && value.GetBool();
    }
};

std::vector<std::string> boardOf(const rapidjson::Value& dump) {
    std::vector<std::string> rows;
    for (const auto& row : dump["board"].GetArray()) {
        rows.emplace_back(row.GetString());
    }
    return rows;
}

// The faces must stay apart, or a swapped colour would pass for the right one.
TEST_F(Pictures, TheSixFacesAreTellableApart) {
    for (int a = 1; a <= 6; ++a) {
        for (int b = a + 1; b <= 6; ++b) {
            EXPECT_GT(distance(face(a), face(b)), 2 * CELL_MATCH) << a << " and " << b;
        }
    }
}

TEST_F(Pictures, TheTutorialsFirstStepShowsItsCellsWhereTheBoardHasThem) {
    const Dumps dumps = runScript("tutorial.script");
    ASSERT_EQ(dumps.size(), 1u);
    const rapidjson::Value& dump = *dumps[0];
    ASSERT_EQ(dump["state"].GetInt(), 1);
    Shot shot(shotPath("tutorial_step_1.png"));
    ASSERT_TRUE(shot.loaded());
    expectBoard(shot, dump, boardOf(dump));
}

TEST_F(Pictures, AHeldPieceShowsTheLinesItWouldCompleteInItsColour) {
    const Dumps dumps = runScript("preview.script");
    ASSERT_EQ(dumps.size(), 1u);
    const rapidjson::Value& dump = *dumps[0];
    const std::vector<std::string> shown = boardOf(dump);
    // The bottom row and the right column take the held piece's colour 2.
    ASSERT_EQ(shown, (std::vector<std::string>{"30000002", "05000002", "00600002", "00010002",
                                               "00002002", "00000302", "40000012", "22222220"}));
    Shot shot(shotPath("preview.png"));
    ASSERT_TRUE(shot.loaded());
    std::vector<std::string> expected = shown;
    // The held single lies over the corner it would fill.
    expected[7][7] = '2';
    expectBoard(shot, dump, expected);
}

TEST_F(Pictures, TheConsentPopupCoversTheLoadingScreen) {
    const Dumps dumps = runScript("consent.script");
    ASSERT_EQ(dumps.size(), 1u);
    ASSERT_TRUE(popupShown(*dumps[0], "consent"));
    Shot shot(shotPath("consent.png"));
    ASSERT_TRUE(shot.loaded());
    const std::vector<std::string> pictures = {"btn_agree", "btn_disagree", "title"};
    picturesInPlace(shot, "res/csb/popup_clause.csb",
                    eng::Vec2(SCREEN.width / 2, SCREEN.height / 2), pictures, true);
}

TEST_F(Pictures, ThePauseButtonOpensTheSettingsPopupOverTheBoard) {
    const Dumps dumps = runScript("settings.script");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_FALSE(popupShown(*dumps[0], "settings"));
    ASSERT_TRUE(popupShown(*dumps[1], "settings"));
    const std::vector<std::string> pictures = {"btn_voice", "btn_shake", "btn_restart", "btn_close",
                                               "title"};
    const std::string layout = "res/csb/popup_set.csb";
    Shot before(shotPath("game.png"));
    Shot after(shotPath("settings.png"));
    ASSERT_TRUE(before.loaded());
    ASSERT_TRUE(after.loaded());
    EXPECT_EQ(picturesInPlace(before, layout, {}, pictures, false), 0)
        << "the closed popup shows nothing";
    picturesInPlace(after, layout, {}, pictures, true);
}

TEST_F(Pictures, ARoundEndingBelowTheBestShowsTheResultPopup) {
    const Dumps dumps = runScript("result.script");
    ASSERT_EQ(dumps.size(), 1u);
    const rapidjson::Value& dump = *dumps[0];
    ASSERT_EQ(dump["state"].GetInt(), 7);
    ASSERT_TRUE(popupShown(dump, "result"));
    Shot shot(shotPath("result.png"));
    ASSERT_TRUE(shot.loaded());
    picturesInPlace(shot, "res/csb/popup_result.csb", {},
                    {"btn_try_again", "btn_share", "btn__collect", "title"}, true);
}

TEST_F(Pictures, ARoundEndingOnANewBestShowsTheNewRecordPopup) {
    const Dumps dumps = runScript("new_record.script");
    ASSERT_EQ(dumps.size(), 1u);
    const rapidjson::Value& dump = *dumps[0];
    ASSERT_EQ(dump["state"].GetInt(), 7);
    ASSERT_TRUE(popupShown(dump, "newRecord"));
    EXPECT_FALSE(popupShown(dump, "result"));
    Shot shot(shotPath("new_record.png"));
    ASSERT_TRUE(shot.loaded());
    picturesInPlace(shot, "res/csb/popup_result_new_record.csb", {},
                    {"btn_try_again", "banner", "icon_best"}, true);
}

// The board picture's slot (r, c) is centred at (72 + 108 c, 72 + 108 r) pixels from its top-left.
constexpr float SLOT_ORIGIN = 72;
// How far off the board picture is looked for, in pixels each way.
constexpr int SLOT_SEARCH = 6;

// The shot is compared with the board picture along two lines through every cell centre (slot,
// edges and the gaps between): the picture must match best unshifted, so each slot lies on the
// centre the game computes for its cell.
TEST_F(Pictures, TheEmptyBoardShowsItsSixtyFourSlotsOnTheCellCentres) {
    const Dumps dumps = runScript("empty_board.script");
    ASSERT_EQ(dumps.size(), 1u);
    const rapidjson::Value& dump = *dumps[0];
    ASSERT_EQ(boardOf(dump), std::vector<std::string>(8, "00000000"));
    Shot shot(shotPath("empty_board.png"));
    ASSERT_TRUE(shot.loaded());
    const eng::SpriteFrame* board =
        eng::SpriteFrameCache::shared().frameForImage("res/csb/BG9/col_0.png");
    ASSERT_NE(board, nullptr);
    const eng::Rect& sheet = board->rect();
    const eng::Vec2 centre(float(dump["boardCenter"][0].GetDouble()),
                           float(dump["boardCenter"][1].GetDouble()));
    // The board picture is a little translucent towards its bottom: it is judged laid over the
    // screen's backdrop, taken left of the board.
    const Rgb backdrop = shot.at(eng::Vec2(10, centre.y));
    // The cell centres as the game computes them from "board_center".
    Board geometry;
    geometry.setUp(8, int(CELL), 0);
    geometry.computeGeometry(centre);
    struct Sample {
        eng::Vec2 art;
        Rgb shown;
    };
    std::vector<Sample> samples;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const eng::Vec2 slot(sheet.origin.x + SLOT_ORIGIN + CELL * c,
                                 sheet.origin.y + SLOT_ORIGIN + CELL * r);
            for (int d = -52; d <= 52; d += 4) {
                for (const eng::Vec2 along : {eng::Vec2(float(d), 0), eng::Vec2(0, float(d))}) {
                    samples.push_back({slot + eng::Vec2(along.x, -along.y),
                                       shot.at(geometry.centre(r, c) + along)});
                }
            }
        }
    }
    auto meanDistance = [&](int dx, int dy) {
        double sum = 0;
        for (const Sample& sample : samples) {
            sum += distance(sample.shown, meanAround(*board->texture(), int(sample.art.x) + dx,
                                                     int(sample.art.y) + dy, nullptr, &backdrop));
        }
        return sum / double(samples.size());
    };
    double best = meanDistance(0, 0);
    const double unshifted = best;
    int bestX = 0;
    int bestY = 0;
    for (int dy = -SLOT_SEARCH; dy <= SLOT_SEARCH; ++dy) {
        for (int dx = -SLOT_SEARCH; dx <= SLOT_SEARCH; ++dx) {
            const double d = meanDistance(dx, dy);
            if (d < best) {
                best = d;
                bestX = dx;
                bestY = dy;
            }
        }
    }
    EXPECT_LE(unshifted, 6) << "the shot does not show the board picture";
    EXPECT_LE(std::abs(bestX), 1) << "the slots lie off the cell centres across";
    EXPECT_LE(std::abs(bestY), 1) << "the slots lie off the cell centres down";
}

// The main layout laid out for the runner's screen, as the game screen lays it out.
eng::Node* mainLayout() {
    eng::Node* root = eng::loadLayout("res/csb/MainScene.csb");
    EXPECT_NE(root, nullptr);
    if (root) {
        eng::layOut(root, SCREEN);
    }
    return root;
}

eng::Rect worldBox(const eng::Node* node) {
    const eng::Vec2 low = node->convertToWorldSpace(eng::Vec2(0, 0));
    const eng::Vec2 high =
        node->convertToWorldSpace(eng::Vec2(node->contentSize().width, node->contentSize().height));
    return eng::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

TEST_F(Pictures, TheBestScoreAndTheCoinCountEachStandBesideTheirIcon) {
    const Dumps dumps = runScript("top_numbers.script");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_STREQ((*dumps[0])["labels"]["best"].GetString(), "1280");
    EXPECT_STREQ((*dumps[0])["labels"]["coins"].GetString(), "7");
    Shot shot(shotPath("top_numbers.png"));
    ASSERT_TRUE(shot.loaded());
    eng::Node* root = mainLayout();
    ASSERT_NE(root, nullptr);
    for (auto [icon, label] : {std::pair{"icon_crown", "lb_best"}, {"icon_coin", "lb_ro"}}) {
        SCOPED_TRACE(icon);
        auto* sprite = dynamic_cast<eng::Sprite*>(GameScene::findNode(root, icon));
        eng::Node* number = GameScene::findNode(root, label);
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(number, nullptr);
        std::string misses;
        EXPECT_GE(shownShare(shot, sprite, sprite->spriteFrame(), &misses), 0.9) << misses;
        // The number starts just right of its icon, on the same line.
        const eng::Rect iconBox = worldBox(sprite);
        const eng::Rect numberBox = worldBox(number);
        EXPECT_GE(numberBox.minX(), iconBox.maxX());
        EXPECT_LE(numberBox.minX(), iconBox.maxX() + 20);
        EXPECT_NEAR(numberBox.midY(), iconBox.midY(), 8);
    }
    eng::ReleasePool::shared().drain();
}

TEST_F(Pictures, TheTutorialShowsItsStepsCaptionAndNoneOnceItIsOver) {
    const Dumps dumps = runScript("tutorial_captions.script");
    ASSERT_EQ(dumps.size(), 2u);
    ASSERT_EQ((*dumps[0])["state"].GetInt(), 1);
    ASSERT_EQ((*dumps[1])["state"].GetInt(), 6);
    eng::Node* root = mainLayout();
    ASSERT_NE(root, nullptr);
    eng::Node* caption = GameScene::findNode(root, "tutorial_caption");
    ASSERT_NE(caption, nullptr);
    const eng::SpriteFrame* card =
        eng::SpriteFrameCache::shared().frameForImage("res/csb/BG9/tut_1.png");
    ASSERT_NE(card, nullptr);
    Shot during(shotPath("tutorial_caption_1.png"));
    Shot after(shotPath("after_tutorial.png"));
    ASSERT_TRUE(during.loaded());
    ASSERT_TRUE(after.loaded());
    std::string misses;
    EXPECT_GE(shownShare(during, caption, card, &misses), 0.9) << misses;
    EXPECT_LE(shownShare(after, caption, card), 0.1) << "a caption is left after the tutorial";
    eng::ReleasePool::shared().drain();
}

struct ClearCase {
    const char* script;
    const char* praise;
};

class ClearPictures : public Pictures, public ::testing::WithParamInterface<ClearCase> {};

// The praise word of a clear at the moments of its shots, 0.25 s and 0.55 s after the line check:
// each shot must show the whole word, in front of every cell flying off the board.
TEST_P(ClearPictures, ThePraiseStaysInFrontOfTheCellsFlyingOffTheBoard) {
    const ClearCase& clear = GetParam();
    const Dumps dumps = runScript(std::string(clear.script) + ".script");
    ASSERT_EQ(dumps.size(), 1u);
    ASSERT_EQ(boardOf(*dumps[0]), std::vector<std::string>(8, "00000000")) << "the lines cleared";
    const eng::SpriteFrame* word = eng::SpriteFrameCache::shared().find(clear.praise);
    ASSERT_NE(word, nullptr);
    const char* layout = "res/csb/widget/ani_pan_good.csb";
    eng::Node* popup = eng::loadLayout(layout);
    ASSERT_NE(popup, nullptr);
    // Where the game screen puts the praise: 200 units above the middle of the screen.
    popup->setPosition(eng::Vec2(SCREEN.width / 2, SCREEN.height / 2 + 200));
    auto* text = dynamic_cast<eng::Sprite*>(GameScene::findNode(popup, "pan_soc_txt"));
    ASSERT_NE(text, nullptr);
    text->setSpriteFrame(const_cast<eng::SpriteFrame*>(word));
    eng::Timeline* timeline = eng::loadTimeline(layout);
    ASSERT_NE(timeline, nullptr);
    timeline->retain();
    timeline->startWithTarget(popup);
    for (auto [seconds, frame] : {std::pair{"0.25", 15}, {"0.55", 33}}) {
        SCOPED_TRACE(seconds);
        Shot shot(shotPath(std::string(clear.script) + "_" + seconds + ".png"));
        ASSERT_TRUE(shot.loaded());
        timeline->showFrame(frame);
        std::string misses;
        EXPECT_GE(shownShare(shot, text, word, &misses), 0.97) << misses;
    }
    timeline->stop();
    timeline->release();
    eng::ReleasePool::shared().drain();
}

INSTANTIATE_TEST_SUITE_P(TwoAndThreeLines, ClearPictures,
                         ::testing::Values(ClearCase{"clear_2_lines", "pan_soc_txt_good.png"},
                                           ClearCase{"clear_3_lines", "pan_soc_txt_great.png"},
                                           ClearCase{"clear_2_lines_record",
                                                     "pan_soc_txt_good.png"}),
                         [](const auto& info) { return std::string(info.param.script); });

// A field with the keyboard shows where the typed text goes: the caret lights the start of the
// name field, which is dark without it.
TEST_F(Pictures, TheFocusedFieldShowsItsCaret) {
    const Dumps dumps = runScript("name_caret.script");
    ASSERT_EQ(dumps.size(), 1u);
    ASSERT_TRUE(popupShown(*dumps[0], "name"));
    Shot before(shotPath("name_unfocused.png"));
    Shot after(shotPath("name_focused.png"));
    ASSERT_TRUE(before.loaded());
    ASSERT_TRUE(after.loaded());

    eng::Node* root = eng::loadLayout("res/csb/popup_name.csb");
    ASSERT_NE(root, nullptr);
    eng::layOut(root, SCREEN);
    eng::Node* field = GameScene::findNode(root, "TextField_name");
    ASSERT_NE(field, nullptr);
    const eng::Vec2 lineStart =
        field->convertToWorldSpace(eng::Vec2(1.5f, field->contentSize().height / 2));
    eng::ReleasePool::shared().drain();

    const Rgb without = before.at(lineStart);
    const Rgb with = after.at(lineStart);
    EXPECT_GT(distance(without, with), 2 * CELL_MATCH)
        << "unfocused " << describe(without) << ", focused " << describe(with);
    EXPECT_GT(with.r + with.g + with.b, without.r + without.g + without.b) << "the caret is light";
}

// The notice lies along the bottom edge, centred; its text is light on the dark ground.
TEST_F(Pictures, WhileNothingCanBeSavedTheScreenSaysSoUnderTheTray) {
    std::filesystem::remove_all(shotPath("unsaved"));
    std::filesystem::create_directories(shotPath("unsaved/blockgame.json/kept"));
    const Dumps dumps = runScript("save_failure.script");
    ASSERT_EQ(dumps.size(), 1u);
    Shot shot(shotPath("save_failure.png"));
    ASSERT_TRUE(shot.loaded());
    const Rgb ground = shot.at({40, 36});
    int lit = 0;
    int samples = 0;
    for (float x = 492 - 100; x <= 492 + 100; x += 4) {
        for (float y = 24; y <= 48; y += 4) {
            ++samples;
            lit += distance(shot.at({x, y}), ground) > 40 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, samples / 8) << "the notice's text shows over the ground " << describe(ground);
}

}  // namespace

namespace {

struct LabelOverCells {
    const char* shot;
    // Where the label stands in the shot, inside its text.
    eng::Rect window;
};

class LabelContrast : public Pictures, public ::testing::WithParamInterface<LabelOverCells> {
  protected:
    // Each case runs in a process of its own, and both make the same shots at once: each makes
    // them in a directory of its own and renames them into the shots directory, so that the
    // other never reads a shot half written.
    static void SetUpTestSuite() {
        Pictures::SetUpTestSuite();
        std::filesystem::create_directories(TAVOLIN_SHOTS_DIR);
        std::string own = shotPath("label_contrast.XXXXXX");
        ASSERT_NE(mkdtemp(own.data()), nullptr) << own;
        runScript("label_contrast.script", own);
        for (const auto& shot : std::filesystem::directory_iterator(own)) {
            std::filesystem::rename(shot.path(), shotPath(shot.path().filename().string()));
        }
        std::filesystem::remove_all(own);
    }
};

// The gain and the combo count over cells of each of the six colours, against a shot of the
// same cells once they have faded: the pixels that differ are the label's. Its darkest and
// brightest fifth are the two tones a player reads, the outline and the letters; one of them
// must stand out from the cells behind by 3:1, and the letters from their outline as much.
TEST_P(LabelContrast, ReadsAtThreeToOneOverEveryCellColour) {
    const LabelOverCells& label = GetParam();
    for (int colour = 1; colour <= 6; ++colour) {
        SCOPED_TRACE("over colour " + std::to_string(colour));
        Shot shot(shotPath(std::string(label.shot) + std::to_string(colour) + ".png"));
        Shot bare(shotPath("cells_" + std::to_string(colour) + ".png"));
        ASSERT_TRUE(shot.loaded() && bare.loaded());
        std::vector<std::pair<Rgb, Rgb>> drawn;
        for (const auto& [seen, behind] : shot.pixelsBeside(bare, label.window)) {
            if (distance(seen, behind) > 40) {
                drawn.emplace_back(seen, behind);
            }
        }
        ASSERT_GE(drawn.size(), 400u) << "the label hardly shows";
        std::sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) {
            return luminance(a.first) < luminance(b.first);
        });
        const std::size_t fifth = drawn.size() / 5;
        Rgb dark, bright, cells;
        for (std::size_t i = 0; i < fifth; ++i) {
            for (auto [sum, add] :
                 {std::pair{&dark, drawn[i].first}, {&bright, drawn[drawn.size() - 1 - i].first}}) {
                sum->r += add.r / double(fifth);
                sum->g += add.g / double(fifth);
                sum->b += add.b / double(fifth);
            }
        }
        for (const auto& [seen, behind] : drawn) {
            cells.r += behind.r / double(drawn.size());
            cells.g += behind.g / double(drawn.size());
            cells.b += behind.b / double(drawn.size());
        }
        EXPECT_GE(std::max(contrast(dark, cells), contrast(bright, cells)), 3.0)
            << "outline " << describe(dark) << ", letters " << describe(bright) << ", cells "
            << describe(cells);
        EXPECT_GE(contrast(dark, bright), 3.0)
            << "outline " << describe(dark) << ", letters " << describe(bright);
    }
}

// The gain rises from the middle of the screen, the combo count stands right of its word 250
// units above; 0.25 s after the line check both are whole.
INSTANTIATE_TEST_SUITE_P(GainAndComboCount, LabelContrast,
                         ::testing::Values(LabelOverCells{"gain_over_", {412, 880, 160, 90}},
                                           LabelOverCells{"combo_over_", {600, 1050, 84, 90}}),
                         [](const auto& info) {
                             return std::string(info.param.shot).substr(0, 4);
                         });

}  // namespace
