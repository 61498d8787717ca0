// Writes every picture and sprite sheet of the game under a resource root:
//   tavolin-art [RESOURCE_ROOT]      (default: resources)
// The table of what is made, and where the game uses it, is in tools/README.md.
#include <cstdio>
#include <string>

#include "tools/art/app_icons.h"
#include "tools/art/buttons.h"
#include "tools/art/cell_art.h"
#include "tools/art/effects.h"
#include "tools/art/exit_frames.h"
#include "tools/art/icons.h"
#include "tools/art/image_files.h"
#include "tools/art/palette.h"
#include "tools/art/panels.h"
#include "tools/art/scenery.h"
#include "tools/art/sprite_sheet.h"
#include "tools/art/system_font.h"

namespace {

using namespace art;

// Each row gives, in order, the key, the word, the top and bottom colours of its lettering and its
// glow. writeMainSheet turns a row into two frames, so "good" becomes pan_soc_txt_good.png and
// pan_soc_txt_good_s.png. Changing a key therefore renames both frames, while changing the text or
// a colour leaves the names alone.
constexpr PraiseWord PRAISE_WORDS[] = {
    {"good", "不错！", rgbFromHex(0xE9FF9A), rgbFromHex(0x49C25A), rgbFromHex(0x7CFF8A)},
    {"great", "很棒！", rgbFromHex(0xC8F1FF), rgbFromHex(0x3C8FEE), rgbFromHex(0x6FC8FF)},
    {"excellent", "太棒了！", rgbFromHex(0xFFF1A0), rgbFromHex(0xFF9A1E), rgbFromHex(0xFFB347)},
    {"unbelievable", "不可思议！", rgbFromHex(0xFFD3F1), rgbFromHex(0xE0408A),
     rgbFromHex(0xFF6FB5)},
    {"amazing", "无人能敌！", rgbFromHex(0xFFF7C2), rgbFromHex(0xF2B01E), rgbFromHex(0xFFE066)},
};

// The format must take exactly two ints, first the colour and then the frame:
// "ani_cube_%d_%02d.png" with 3 and 7 gives ani_cube_3_07.png. Two padded digits are enough for
// the 40 frames and keep the names in playing order when sorted.
std::string frameName(const char* format, int a, int b) {
    char name[64];
    // snprintf stops at the end of the buffer, so a name longer than 63 characters would be cut,
    // not overflow.
    std::snprintf(name, sizeof name, format, a, b);
    return name;
}

// Fills three sheets in one pass over the colours and writes them only when all the frames are
// drawn. Each turning sheet receives 6 colours times 40 frames, 240 pictures; the cube sheet
// receives two faces per colour and four shared pictures.
bool writeCubeSheets(const std::string& csb) {
    SpriteSheet cube;
    SpriteSheet turnsAboutVertical;
    SpriteSheet turnsAboutHorizontal;
    for (const CellColour& colour : CELL_COLOURS) {
        // Drawn once per colour and reused as the source of all 80 of its exit frames, so the exit
        // matches the resting tile.
        Canvas plain = cellFace(colour, false);
        for (int frame = 1; frame <= EXIT_FRAME_COUNT; ++frame) {
            // Turns about the vertical axis carry no letter in the name, those about the
            // horizontal axis carry "_b": ani_cube_2_05.png and ani_cube_2_b_05.png are the same
            // moment of the two turns.
            turnsAboutVertical.add(frameName("ani_cube_%d_%02d.png", colour.number, frame),
                                   exitFrame(plain, colour, EXIT_TURN_VERTICAL_AXIS, frame));
            turnsAboutHorizontal.add(frameName("ani_cube_%d_b_%02d.png", colour.number, frame),
                                     exitFrame(plain, colour, EXIT_TURN_HORIZONTAL_AXIS, frame));
        }
        std::string number = std::to_string(colour.number);
        // The face is moved into the sheet only after the frame loop, because exitFrame still
        // reads it there; moved any earlier, the frames would be drawn from a canvas already given
        // away.
        cube.add("cube_" + number + ".png", std::move(plain));
        cube.add("cube_" + number + "_p.png", cellFace(colour, true));
    }
    cube.add("cube_fra.png", cellOutline());
    cube.add("cube_tip.png", cellTip());
    cube.add("cube_s_x2.0.png", cellShadow());
    cube.add("cube_s_b.png", cellFallShadow());
    // The three writes run in this order, and a failed one stops those after it.
    return cube.write(csb, "cube", "cube.plist") &&
           turnsAboutVertical.write(csb, "fx", "fx.plist") &&
           turnsAboutHorizontal.write(csb, "cube_2", "cube_2.plist");
}

// Collects the frames of the "main" sheet: praise words, round buttons, label plates and small
// icons. Pictures with a function of their own are added directly; the coin and the crown are
// drawn onto a canvas made here, then moved in.
bool writeMainSheet(const std::string& csb) {
    SpriteSheet sheet;
    for (const PraiseWord& word : PRAISE_WORDS) {
        std::string stem = std::string("pan_soc_txt_") + word.key;
        sheet.add(stem + ".png", praisePicture(word));
        sheet.add(stem + "_s.png", praiseGlow(word));
    }
    sheet.add("hand.png", handPicture());
    sheet.add("btn_pause.png", roundButton(96, rgbFromHex(0x5B6BD6), ICON_PAUSE));
    sheet.add("btn_rotation.png", roundButton(132, GOLD_DEEP, ICON_ROTATE));
    sheet.add("btn_plus.png", roundButton(56, GREEN, ICON_PLUS));
    sheet.add("plate_score.png", labelPlate(420, 120));
    sheet.add("plate_small.png", labelPlate(240, 76));
    sheet.add("rotate_ring.png", rotateRing());
    sheet.add("txt_combo.png", comboWord());

    // With its centre at (36, 36) and a radius of 32, the coin has 4 pixels free at the top, left
    // and right and 8 below.
    Canvas coin(72, 76);
    drawCoin(coin.cr(), 36, 36, 32);
    sheet.add("icon_coin.png", std::move(coin));
    Canvas crown(84, 72);
    drawGoldCrown(crown.cr(), 42, 38, 80);
    sheet.add("icon_crown.png", std::move(crown));
    return sheet.write(csb, "main", "main.plist");
}

bool writePopupSheet(const std::string& csb) {
    SpriteSheet sheet;
    sheet.add("panel_small.png", popupPanel(860, 700));
    sheet.add("btn_close.png", roundButton(92, CORAL, ICON_CLOSE));
    sheet.add("btn_share.png", roundButton(124, BLUE, ICON_SHARE));
    sheet.add("btn__collect.png", roundButton(124, GOLD_DEEP, ICON_STAR));
    sheet.add("btn_restart.png", pillButton(440, 124, GOLD_DEEP, "重新开始", true, ICON_REPLAY));
    sheet.add("btn_try_again.png", pillButton(480, 140, GREEN, "再玩一次", true, ICON_REPLAY));
    sheet.add("btn_cn_ok.png", pillButton(400, 124, GREEN, "确定", true, ICON_CHECK));
    // Each switch needs a pair of pictures of the same icon: the plain name is drawn with true,
    // the name ending in "_w" with false.
    sheet.add("btn_switch_voice.png", switchPicture(ICON_SPEAKER, true));
    sheet.add("btn_switch_voice_w.png", switchPicture(ICON_SPEAKER, false));
    sheet.add("btn_switch_shake.png", switchPicture(ICON_VIBRATE, true));
    sheet.add("btn_switch_shake_w.png", switchPicture(ICON_VIBRATE, false));
    sheet.add("btn_privacy_agreement.png", linkPicture("隐私政策", ICON_SHIELD));
    sheet.add("btn_terms_of_service.png", linkPicture("用户协议", ICON_DOCUMENT));
    sheet.add("title_settings.png", titleRibbon("设置", BLUE, 520));
    sheet.add("title_result.png", titleRibbon("游戏结束", CORAL, 560));
    sheet.add("title_name.png", titleRibbon("实名认证", GREEN, 560));
    sheet.add("txt_score.png", inkLabel("得分", 48, INK_SOFT));
    sheet.add("txt_best.png", inkLabel("最高分", 40, INK_SOFT));
    sheet.add("txt_name.png", inkLabel("姓名", 40, INK));
    sheet.add("txt_id.png", inkLabel("身份证号", 40, INK));
    sheet.add("txt_voice.png", inkLabel("音效", 44, INK));
    sheet.add("txt_shake.png", inkLabel("振动", 44, INK));
    sheet.add("txt_name_hint.png", inkLabel("请输入真实姓名和身份证号", 34, INK_SOFT));
    // Drawn with the same canvas and numbers as icon_crown in writeMainSheet, so the crown looks
    // the same in both sheets; change the two together.
    Canvas crown(84, 72);
    drawGoldCrown(crown.cr(), 42, 38, 80);
    sheet.add("icon_best.png", std::move(crown));
    return sheet.write(csb, "popup", "popup.plist");
}

bool writeItemSheet(const std::string& csb) {
    SpriteSheet sheet;
    sheet.add("new_record.png", newRecordBanner());
    sheet.add("fx_rays.png", lightRays());
    sheet.add("fx_sparkle.png", sparkle());
    // The strips follow the palette, fx_confetti_1.png to fx_confetti_6.png, so the numbers in the
    // names are the colour numbers and not array positions.
    for (const CellColour& colour : CELL_COLOURS) {
        sheet.add("fx_confetti_" + std::to_string(colour.number) + ".png", confetti(colour.number));
    }
    return sheet.write(csb, "item", "item.plist");
}

bool writeBottomSheet(const std::string& csb) {
    SpriteSheet sheet;
    sheet.add("tray_shelf.png", trayShelf());
    return sheet.write(csb, "bot", "bot.plist");
}

// Takes the res folder itself, not res/csb as the other sheet writers do, so cube_test lands one
// level higher.
bool writeMiniCellSheet(const std::string& res) {
    SpriteSheet sheet;
    for (const CellColour& colour : CELL_COLOURS) {
        // Each tile is reduced from the 108-unit cell box to 48 pixels, a scale of about 0.44.
        sheet.add("cube_mini_" + std::to_string(colour.number) + ".png",
                  miniCell(colour.number, 48));
    }
    return sheet.write(res, "cube_test", "cube_test.plist");
}

// Whole images: those the loading scene preloads, and those it shows before any sheet is loaded
// (the loading screen and the consent popup).
bool writeImages(const std::string& images) {
    // Every picture gets a name first because writeJpeg and writePng take a non-const reference,
    // which a temporary cannot bind to.
    Canvas game = gameBackdrop();
    Canvas loading = loadingBackdrop();
    Canvas panel = popupPanel(860, 1000);
    Canvas field = textBox(640, 100);
    Canvas board = boardPicture();
    Canvas cover = dimCover();
    Canvas logo = wordmark();
    Canvas track = barTrack();
    Canvas fill = barFill();
    Canvas agree = pillButton(360, 120, GREEN, "同意", false, ICON_CHECK);
    Canvas disagree = pillButton(360, 120, GREY, "不同意", false, ICON_CLOSE);
    Canvas terms = linkPicture("《用户协议》", ICON_DOCUMENT);
    Canvas privacy = linkPicture("《隐私政策》", ICON_SHIELD);
    Canvas clauseTitle = titleRibbon("用户协议与隐私政策", BLUE, 680);
    // The first argument is the number shown on the card and also picks its tile colour. The array
    // starts at 0 and the files at 1, so steps[0] becomes tut_1.png.
    Canvas steps[3] = {
        tutorialCard(1, "把方块拖到发光的位置"),
        tutorialCard(2, "填满一行或一列即可消除"),
        tutorialCard(3, "一次消除多行，得分更高"),
    };
    // The two backdrops cover their whole canvas and need no alpha, so they go out as JPEG. The
    // chain ends at the first write that fails, leaving the files before it on disk.
    return writeJpeg(game, images + "/bg_x2.0.jpg") && writeJpeg(loading, images + "/pan_9.jpg") &&
           writePng(panel, images + "/9pat_pan_bg.png") &&
           writePng(field, images + "/9pat_pan_txtbox.png") &&
           writePng(board, images + "/col_0.png") && writePng(cover, images + "/cover_col.png") &&
           writePng(logo, images + "/logo.png") && writePng(track, images + "/prg_bg.png") &&
           writePng(fill, images + "/prg_bar.png") && writePng(agree, images + "/btn_agree.png") &&
           writePng(disagree, images + "/btn_disagree.png") &&
           writePng(terms, images + "/link_terms.png") &&
           writePng(privacy, images + "/link_privacy.png") &&
           writePng(clauseTitle, images + "/title_clause.png") &&
           writePng(steps[0], images + "/tut_1.png") && writePng(steps[1], images + "/tut_2.png") &&
           writePng(steps[2], images + "/tut_3.png");
}

// The browser build's icons, beside its page rather than among the game's resources.
bool writeAppIcons(const std::string& web) {
    Canvas small = appIcon(192, false);
    Canvas large = appIcon(512, false);
    // The 512 size is made twice: a maskable icon may be cropped by the platform to its own shape,
    // so it is a separate drawing.
    Canvas maskable = appIcon(512, true);
    return writePng(small, web + "/icon-192.png") && writePng(large, web + "/icon-512.png") &&
           writePng(maskable, web + "/icon-maskable-512.png");
}

}  // namespace

// Returns 0 only when both fonts are usable and every group was written, otherwise 1, so a build
// script can rely on the exit status.
int main(int argc, char** argv) {
    std::string root = argc > 1 ? argv[1] : "resources";
    // Checked before anything is drawn, so a run without the fonts ends with no picture written.
    if (!SystemFont::latin().isUsable() || !SystemFont::chinese().isUsable()) {
        std::fprintf(stderr,
                     "tavolin-art needs fonts-dejavu-core and fonts-wqy-microhei (Debian)\n");
        return 1;
    }
    // With the default root the sheets go to resources/res/csb, the whole images to its BG9 folder
    // and the browser icons to resources/web.
    std::string res = root + "/res";
    std::string csb = res + "/csb";
    // Evaluated from left to right: the first group to fail skips all later ones, and what was
    // already written stays.
    bool ok = writeCubeSheets(csb) && writeMainSheet(csb) && writePopupSheet(csb) &&
              writeItemSheet(csb) && writeBottomSheet(csb) && writeMiniCellSheet(res) &&
              writeImages(csb + "/BG9") && writeAppIcons(root + "/web");
    // The font files are named on failure as well as on success, since the lettering depends on
    // which ones were found.
    std::printf("tavolin-art: %s (fonts: %s, %s)\n", ok ? "done" : "FAILED",
                SystemFont::latin().file().c_str(), SystemFont::chinese().file().c_str());
    return ok ? 0 : 1;
}
