// Pictures of the game as tavolin-headless paints them, read back pixel by pixel: every board
// cell shows the colour the game state gives it (the line preview's included), and each popup's
// buttons and pictures lie where its layout puts them. The reference colours come from the art
// itself, so a change of the art does not break the test, while a misplaced or miscoloured cell
// or popup does.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <sys/wait.h>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/game_scene.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/backend/software/image_decoding.h"
#include "engine/backend/software/software_renderer.h"
#include "engine/core/release_pool.h"
#include "engine/files/file_utils.h"
#include "engine/layout/lay_out.h"
#include "engine/layout/layout_loader.h"
#include "engine/scene/director.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"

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
Rgb meanAround(const eng::Texture& image, int x, int y, int* lowestAlpha = nullptr) {
    Rgb sum;
    int count = 0;
    int alpha = 255;
    for (int py = y - PATCH; py <= y + PATCH; ++py) {
        for (int px = x - PATCH; px <= x + PATCH; ++px) {
            if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) {
                continue;
            }
            const std::uint8_t* p = &image.pixels()[(std::size_t(py) * image.width() + px) * 4];
            sum.r += p[0];
            sum.g += p[1];
            sum.b += p[2];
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
    eng::Texture* texture_ = nullptr;
};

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

// Runs the script in the shots directory, so that its shots land there; returns its dumps.
Dumps runScript(const std::string& name) {
    std::filesystem::create_directories(TAVOLIN_SHOTS_DIR);
    const std::string script = std::string(TAVOLIN_PICTURE_SCRIPTS) + name;
    const std::string command = std::string("cd '") + TAVOLIN_SHOTS_DIR + "' && " +
                                TAVOLIN_HEADLESS + " " + argsOf(script) + " '" + script +
                                "' 2>/dev/null";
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
