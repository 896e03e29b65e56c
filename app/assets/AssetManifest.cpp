/*
 * Holds a fixed table of the game's pictures, sprite sheets, fonts and sounds, and answers
 * questions about them without opening a file. A row is built by a small helper for its kind and
 * is found by its full request path, which starts with "assets/". Callers walk the table or look
 * up one row, then pass that row on to learn what it implies: a sheet's frame names, or the
 * picture that goes with a sheet or font. Separate functions turn a request path into a path under
 * a root folder, read a font's size from its name, and fetch a payline's colour and rows from the
 * machine's tables. Nothing here changes any state, so the calls need no particular order.
 */
#include "app/assets/AssetManifest.h"

#include "moblib/ads/MobGameAdInfo.h"
#include "slot/LSMachineData.h"
#include "slot/LSPaylineData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace assets {
namespace {

// These prefixes are macros, not constants, because the table relies on the compiler joining
// adjacent string literals: UI_FONT "hatten_white_30.fnt" becomes
// "assets/ui/fonts/hatten_white_30.fnt". Each must keep its closing slash, since nothing else puts
// one between folder and name.
#define UI_FONT  "assets/ui/fonts/"
#define UI_IMG   "assets/ui/images/hi/"
#define UI_CO    "assets/ui/images/co/"
#define UI_SHEET "assets/ui/sheets/hi/"
#define UI_SND   "assets/ui/sounds/"
// The LS_ prefixes mirror the UI_ ones under "assets/ls/". The leading "assets/" belongs to the
// request path only; AssetFilePath drops it when it forms the path on disk.
#define LS_IMG   "assets/ls/images/hi/"
#define LS_SHEET "assets/ls/sheets/hi/"
#define LS_SND   "assets/ls/sounds/"

// The row helpers are constexpr so that the table can be built from constants, with no work at
// start-up. They keep the pointer they are given, so the argument has to be a string that lives as
// long as the table, as a literal does. Width and height are in design units, and the sheet fields
// are left at their defaults.
constexpr AssetEntry Img(const char* p, int w, int h) {
    return {p, AssetKind::Image, w, h};
}
// For a sheet, w and h are the size of one frame, not of the whole picture, and n is the number of
// frames. The double-up sheet mixes cards and buttons under one row and gives 0 x 0. The frames
// text takes one of three forms, a numbered pattern, a list split by bars, or "@" and a digit, and
// SheetFrameNames tells them apart.
constexpr AssetEntry Sheet(const char* p, int w, int h, int n, const char* frames) {
    return {p, AssetKind::SpriteSheet, w, h, n, frames};
}
// A bitmap font carries no size in its row. FontPointSize reads it from the file name, so a new
// font's name must have the point size as its first number.
constexpr AssetEntry Fnt(const char* p) {
    return {p, AssetKind::BitmapFont};
}
// FontPointSize returns 0 for a font of this kind, because the path does not end in ".fnt".
constexpr AssetEntry Ttf(const char* p) {
    return {p, AssetKind::TrueTypeFont};
}
// The loop flag is the last field and is not given here, so it keeps its default; a sound that
// must repeat has to be entered with Loop instead.
constexpr AssetEntry Snd(const char* p) {
    return {p, AssetKind::Sound};
}
constexpr AssetEntry Loop(const char* p) {
    // The zeros and the null pointer only fill the size, frame count and frames fields so that the
    // last value reaches the loop flag. If a field is added to AssetEntry before that flag, this
    // line has to gain a value too.
    return {p, AssetKind::Sound, 0, 0, 0, nullptr, true};
}

// Buttons come in three looks; the caption is drawn into each.
#define BTN3(dir, name, w, h)                                                                                \
    Img(dir name "_up.png", w, h), Img(dir name "_down.png", w, h), Img(dir name "_disabled.png", w, h)

// Symbol cells are 184 x 170 design units; a symbol's frames are drawn at its
// scale, so a frame is the cell divided by that scale.
#define SYM(name, w, h) Sheet(LS_SHEET name ".plist", w, h, 16, name "_%02d.png")

// One row for each file requested by path. The picture behind a sheet or bitmap font has no row of
// its own, because CompanionImagePath derives it. Paths should stay unique, since FindAsset stops
// at the first match. Symbol sizes follow from the scale: 184 x 170 at 1.6 gives 115 x 106, and at
// 2.048 gives 90 x 83. A change to a symbol's scale therefore means a change to its row and its
// art.
const AssetEntry kAssets[] = {
    // Menu font and bitmap fonts.
    Ttf(UI_FONT "coolvetica rg.ttf"),
    Fnt(UI_FONT "calibri_bold_white_32.fnt"),
    Fnt(UI_FONT "calibri_bold_white_36.fnt"),
    Fnt(UI_FONT "calibri_bold_white_40.fnt"),
    Fnt(UI_FONT "calibri_bold_white_44.fnt"),
    Fnt(UI_FONT "futura_condensed_bold_white_30.fnt"),
    Fnt(UI_FONT "futura_gold_bold_64.fnt"),
    Fnt(UI_FONT "futura_gold_bold_96.fnt"),
    Fnt(UI_FONT "futura_gold_bold_128.fnt"),
    Fnt(UI_FONT "futura_gold_bold_160.fnt"),
    Fnt(UI_FONT "futura_gold_bold_192.fnt"),
    Fnt(UI_FONT "hatten_30_white_stroke_black.fnt"),
    Fnt(UI_FONT "hatten_40_white_stroke_black.fnt"),
    Fnt(UI_FONT "hatten_48_white_stroke_black.fnt"),
    Fnt(UI_FONT "hatten_white_30.fnt"),
    Fnt(UI_FONT "hatten_white_36.fnt"),
    Fnt(UI_FONT "hatten_white_40.fnt"),
    Fnt(UI_FONT "hatten_white_42.fnt"),
    Fnt(UI_FONT "hatten_white_48.fnt"),
    Fnt(UI_FONT "hatten_white_72.fnt"),
    // The booster summary's experience points: the 48 at 2.5 times, made at the size it is shown.
    Fnt(UI_FONT "hatten_white_120.fnt"),
    Fnt(UI_FONT "impact_22_white_stroke_black.fnt"),

    // Machine: preload list, reel window, backgrounds.
    SYM("ls_sym_logo", 115, 106),
    SYM("ls_sym_leprechaun", 90, 83),
    SYM("ls_sym_coin", 115, 106),
    SYM("ls_sym_seven", 115, 106),
    SYM("ls_sym_horseshoe", 115, 106),
    SYM("ls_sym_hat", 96, 89),
    SYM("ls_sym_mushrooms", 115, 106),
    SYM("ls_sym_shoes", 115, 106),
    SYM("ls_sym_pipe", 96, 89),
    SYM("ls_sym_bonus", 96, 89),
    SYM("ls_sym_free_spins", 115, 106),
    // The reel window spans the width from y 66 to the bottom dashboard at 618.
    Img(LS_IMG "ls_reels_background.png", 1024, 552),
    Img(LS_IMG "ls_reels_foreground.png", 1024, 552),
    Img(LS_IMG "ls_load_bkgd.png", 1024, 768),
    Img(LS_IMG "ls_generic_background.png", 1024, 768),
    Img(LS_IMG "ls_main_menu_bkgd.png", 1024, 557),
    Img(LS_IMG "ls_machine_up.png", 420, 440),
    Img(LS_IMG "ls_machine_down.png", 420, 440),
    Img(LS_IMG "ls_machine_disabled.png", 420, 440),
    Img(LS_IMG "ls_helpscreen_3.png", 1024, 629),
    Img(LS_IMG "ls_helpscreen_4.png", 1024, 629),

    // Machine: pick bonus.
    Img(LS_IMG "ls_bonus_background_1.png", 1024, 768),
    Img(LS_IMG "ls_bonus_background_2.png", 1024, 768),
    Img(LS_IMG "ls_bonus_intro.png", 600, 300),
    Img(LS_IMG "ls_bonus_choose_prizes.png", 640, 70),
    // A pot's 125-unit design is shown 2.56 x its place's scale (up to 1.19, 381 across): its frames
    // are made at 3.2 times the design (400) and drawn at 0.8 x the place's scale, so no pot is
    // shown larger than its frame; the touch boxes centre on (62, 62) of the design.
    Sheet(LS_SHEET "ls_bonus_potofgold.plist", 400, 400, 16, "ls_bonus_potofgold_%02d.png"),
    Sheet(LS_SHEET "ls_bonus_potofgold_rainbow.plist", 400, 400, 16, "ls_bonus_potofgold_rainbow_%02d.png"),
    // The emcee's 120 x 165 design is shown 2.56 times from (713, 344), filling the screen's corner:
    // its frames are made at 2.6 times the design (312 x 429) and drawn at 2.56 / 2.6.
    Sheet(LS_SHEET "ls_bonus_lep_welcome.plist", 312, 429, 18, "ls_bonus_lep_welcome_%02d.png"),
    Sheet(LS_SHEET "ls_bonus_lep_shamrocks_lucky.plist", 312, 429, 18,
          "ls_bonus_lep_shamrocks_lucky_%02d.png"),
    Sheet(LS_SHEET "ls_bonus_lep_lucky_day.plist", 312, 429, 18, "ls_bonus_lep_lucky_day_%02d.png"),
    Sheet(LS_SHEET "ls_bonus_lep_find_treasure.plist", 312, 429, 18, "ls_bonus_lep_find_treasure_%02d.png"),
    Sheet(LS_SHEET "ls_bonus_lep_welcome_rainbow.plist", 312, 429, 18,
          "ls_bonus_lep_welcome_rainbow_%02d.png"),

    // Application sheets.
    Sheet(UI_SHEET "ui_sym_progressive.plist", 92, 85, 16, "ui_sym_progressive_%02d.png"),
    Sheet(UI_SHEET "ui_win_box.plist", 184, 170, 12, "ui_win_box_%02d.png"),
    Sheet(UI_SHEET "ui_sym_explosion.plist", 128, 128, 16, "ui_sym_explosion_%02d.png"),
    Sheet(UI_SHEET "ui_info_stars_gold_fiveofkind.plist", 684, 120, 12,
          "ui_info_stars_gold_fiveofkind_%02d.png"),
    Sheet(UI_SHEET "paylines/ui_paylinetags.plist", 32, 20, 50, "ui_paylinetag_%02d.png"),
    Sheet(UI_IMG "double_up/double_up.plist", 0, 0, 23,
          "ui_card_back.png|ui_card_ace_spades.png|ui_card_ace_hearts.png|ui_card_ace_diamonds.png|ui_card_"
          "ace_clubs.png|"
          "ui_btn_red_up.png|ui_btn_red_down.png|ui_btn_red_disabled.png|"
          "ui_btn_black_up.png|ui_btn_black_down.png|ui_btn_black_disabled.png|"
          "ui_btn_spade_up.png|ui_btn_spade_down.png|ui_btn_spade_disabled.png|"
          "ui_btn_heart_up.png|ui_btn_heart_down.png|ui_btn_heart_disabled.png|"
          "ui_btn_diamond_up.png|ui_btn_diamond_down.png|ui_btn_diamond_disabled.png|"
          "ui_btn_club_up.png|ui_btn_club_down.png|ui_btn_club_disabled.png"),
    // Self-promotion buttons: seven sibling games per sheet (rows of g_sGameAdInfo).
    Sheet(UI_IMG "buttons/ui_btn_ads_1.plist", 180, 180, 14, "@0"),
    Sheet(UI_IMG "buttons/ui_btn_ads_2.plist", 180, 180, 14, "@1"),
    Sheet(UI_IMG "buttons/ui_btn_ads_3.plist", 180, 180, 14, "@2"),
    Sheet(UI_IMG "buttons/ui_btn_ads_4.plist", 180, 180, 14, "@3"),

    // Start-up: loading bar, publisher logo, generic screens.
    Img(UI_IMG "ui_load_bar_bkgd.png", 654, 50),
    Img(UI_IMG "ui_load_left.png", 24, 18),
    Img(UI_IMG "ui_load_bar.png", 564, 18),
    Img(UI_IMG "ui_load_right.png", 24, 18),
    Img(UI_IMG "ui_quarrow_logo_top.png", 560, 360),
    Img(UI_IMG "ui_quarrow_logo_center.png", 560, 360),
    Img(UI_IMG "ui_quarrow_logo_bottom.png", 560, 360),
    Img(UI_IMG "ui_generic_background.png", 1024, 768),
    Img(UI_IMG "ui_generic_dash_top.png", 1024, 66),
    Img(UI_IMG "ui_generic_dash_bottom.png", 1024, 74),  // full width from y 694 to the bottom
    Img(UI_IMG "ui_blank_box.png", 400, 62),
    // The double-up's stake box: the blank box made at the 600 points across it is shown.
    Img(UI_IMG "ui_double_up_stake_box.png", 600, 62),

    // Machine dashboard.
    // Image sizes are design units: the top bar ends where the reels start (66), the
    // bottom bar runs from 617, buttons fit between their neighbours' positions.
    Img(UI_IMG "ui_dash_top.png", 1024, 66),
    Img(UI_IMG "ui_dash_bottom.png", 1024, 151),
    Img(UI_IMG "ui_dash_coin.png", 100, 100),
    Img(UI_IMG "ui_win.png", 240, 56),
    Img(UI_IMG "ui_bar_white.png", 260, 52),
    Img(UI_IMG "ui_multiplier_tab.png", 300, 44),
    Img(UI_IMG "ui_free_spins.png", 176, 36),
    Img(UI_IMG "ui_free_spin_box.png", 72, 56),
    Img(UI_IMG "ui_progressive_meter.png", 1024, 52),
    Img(UI_IMG "ui_progressive_gold.png", 1024, 52),
    Img(UI_IMG "ui_coin_spin_1.png", 48, 48),
    Img(UI_IMG "ui_coin_spin_2.png", 48, 48),
    Img(UI_IMG "ui_coin_spin_3.png", 48, 48),
    Img(UI_IMG "ui_coin_spin_4.png", 48, 48),
    // The windfall's and the coin rain's coins: up to 13 points (the snow preset's 9 + 4) on an
    // emitter scaled 8 times, so the picture is made at the largest coin shown.
    Img(UI_IMG "windfall_coin.png", 104, 104),
    Img(UI_IMG "ui_sale_time_bkgd.png", 228, 36),
    Img(UI_IMG "ui_in_game_popup.png", 116, 508),
    Img(UI_IMG "ui_sym_xp.png", 184, 170),

    // Machine popups: free spins, boosters, level-up, wheel, double-up.
    // Popup windows are drawn at 1.25 from y 61: 625 x 580 on screen.
    Img(UI_IMG "ui_free_spin_intro.png", 500, 464),
    Img(UI_IMG "ui_free_spin_award_window.png", 500, 464),
    Img(UI_IMG "ui_booster_window.png", 500, 464),
    Img(UI_IMG "ui_wand_window_2.png", 500, 464),
    Img(UI_IMG "ui_wand_window_fs_lock.png", 600, 56),
    Img(UI_IMG "ui_wand_results_window.png", 500, 464),
    Img(UI_IMG "ui_level_up_window_booster.png", 500, 464),
    Img(UI_IMG "ui_level_up_window_booster_bet.png", 500, 464),
    Img(UI_IMG "ui_level_up_window_booster_line.png", 500, 464),
    Img(UI_IMG "ui_bonus_round_dash_top.png", 1024, 66),
    Img(UI_IMG "level_up/bonus_background.png", 1024, 628),
    Img(UI_IMG "level_up/bonus_pointer.png", 60, 52),
    Img(UI_IMG "level_up/bonus_outro.png", 700, 380),
    BTN3(UI_IMG, "level_up/bonus_btn_spin", 180, 110),
    Img(UI_CO "bonus_wheel_frame.png", 600, 600),
    Img(UI_CO "bonus_wheel_x3.png", 540, 540),
    Img(UI_CO "bonus_wheel_empty.png", 540, 540),
    Img(UI_CO "bonus_logo.png", 180, 180),
    Img(UI_CO "btn_bonus_free_spin_up.png", 180, 180),
    Img(UI_CO "btn_bonus_free_spin_down.png", 180, 180),
    Img(UI_IMG "double_up/ui_double_up_background.jpg", 1024, 628),
    Img(UI_IMG "ui_bonus_collect.png", 170, 80),
    Img(UI_IMG "ui_bonus_congrats.png", 760, 500),
    Img(UI_IMG "help_popups/ui_help_box_xp.png", 290, 140),
    Img(UI_IMG "help_popups/ui_help_box_boosters.png", 290, 140),
    Img(UI_IMG "help_popups/ui_help_box_levelup.png", 300, 140),
    Img(UI_IMG "help_popups/ui_help_box_coinbonus.png", 290, 150),
    Img(UI_IMG "help_popups/ui_help_box_earncoins.png", 300, 140),

    // Windows and message boxes.
    Img(UI_IMG "ui_generic_window.png", 600, 340),
    Img(UI_IMG "ui_generic_window_big.png", 800, 560),
    Img(UI_IMG "ui_generic_window_slim.png", 320, 560),
    Img(UI_IMG "ui_window_blank.png", 600, 380),
    Img(UI_IMG "ui_window_share.png", 600, 380),
    Img(UI_IMG "ui_window_store.png", 600, 380),
    Img(UI_IMG "ui_window_update.png", 600, 380),
    Img(UI_IMG "ui_window_coin_sale.png", 600, 380),
    Img(UI_IMG "ui_window_special_sale.png", 600, 380),
    Img(UI_IMG "ui_sale_overlay_2x.png", 600, 380),
    Img(UI_IMG "ui_sale_overlay_3x.png", 600, 380),
    Img(UI_IMG "ui_window_last_chance.png", 760, 460),
    Img(UI_IMG "ui_window_update_bar.png", 520, 300),

    // Lobby.
    Img(UI_IMG "ui_main_menu_bkgd.png", 1024, 557),
    Img(UI_IMG "ui_main_menu_dash_bottom.png", 1024, 143),
    Img(UI_IMG "ui_free_play_starburst.png", 200, 200),
    Img(UI_IMG "ui_coin_bonus_wheel.png", 190, 100),
    Img(UI_IMG "ui_coin_bonus_wedge1.png", 36, 26),
    Img(UI_IMG "ui_coin_bonus_wedge2.png", 36, 26),
    Img(UI_IMG "ui_coin_bonus_wedge3.png", 36, 26),
    Img(UI_IMG "ui_coin_bonus_wedge4.png", 36, 26),
    Img(UI_IMG "ui_coin_bonus_wedge5.png", 36, 26),
    Img(UI_CO "ui_activity_indicator.png", 96, 96),
    Img(UI_CO "share_2.png", 600, 200),
    Img(UI_IMG "ui_sound_engine_logo.png", 260, 56),

    // Store.
    Img(UI_IMG "store/ui_store_sale_burst.png", 160, 160),
    Img(UI_IMG "store/ui_store_sale_burst_2x.png", 160, 160),
    Img(UI_IMG "store/ui_store_sale_burst_3x.png", 160, 160),
    BTN3(UI_IMG, "store/ui_btn_store_coins", 480, 140),
    BTN3(UI_IMG, "store/ui_btn_store_boosters", 480, 140),
    Img(UI_IMG "store/ui_store_coin1_up.png", 904, 76),
    Img(UI_IMG "store/ui_store_coin1_down.png", 904, 76),
    Img(UI_IMG "store/ui_store_coin2_up.png", 904, 76),
    Img(UI_IMG "store/ui_store_coin2_down.png", 904, 76),
    Img(UI_IMG "store/ui_store_coin3_up.png", 904, 76),
    Img(UI_IMG "store/ui_store_coin3_down.png", 904, 76),
    Img(UI_IMG "store/ui_store_coin4_up.png", 904, 76),
    Img(UI_IMG "store/ui_store_coin4_down.png", 904, 76),
    Img(UI_IMG "store/ui_store_coin5_up.png", 904, 76),
    Img(UI_IMG "store/ui_store_coin5_down.png", 904, 76),
    Img(UI_IMG "store/ui_store_coin6_up.png", 904, 76),
    Img(UI_IMG "store/ui_store_coin6_down.png", 904, 76),
    Img(UI_IMG "store/ui_store_booster1_up.png", 784, 80),
    Img(UI_IMG "store/ui_store_booster1_down.png", 784, 80),
    Img(UI_IMG "store/ui_store_booster2_up.png", 784, 80),
    Img(UI_IMG "store/ui_store_booster2_down.png", 784, 80),
    Img(UI_IMG "store/ui_store_booster3_up.png", 784, 80),
    Img(UI_IMG "store/ui_store_booster3_down.png", 784, 80),

    // Preset sale pictures (the generic one carries no text: the title is drawn over it).
    Img(UI_IMG "preset_sales/ui_sale_generic.png", 600, 380),
    Img(UI_IMG "preset_sales/ui_sale_memorial_day.png", 600, 380),
    Img(UI_IMG "preset_sales/ui_sale_fathers_day.png", 600, 380),
    Img(UI_IMG "preset_sales/ui_sale_fourth_of_july.png", 600, 380),
    Img(UI_IMG "preset_sales/ui_sale_halloween.png", 600, 380),
    Img(UI_IMG "preset_sales/ui_sale_veterans_day.png", 600, 380),
    Img(UI_IMG "preset_sales/ui_sale_thanksgiving_day.png", 600, 380),
    Img(UI_IMG "preset_sales/ui_sale_christmas.png", 600, 380),
    Img(UI_IMG "preset_sales/ui_sale_new_year.png", 600, 380),
    Img(UI_IMG "preset_sales/ui_sale_valentines_day.png", 600, 380),

    // Options and help.
    Img(UI_IMG "ui_options_slider_bar.png", 440, 40),
    Img(UI_IMG "ui_options_fake_slider_bar.png", 414, 24),
    Img(UI_IMG "helpscreens/ui_helpscreen_1_math_tmpl_ls.png", 1024, 629),
    Img(UI_IMG "helpscreens/ui_helpscreen_2_math_tmpl_ls.png", 1024, 629),
    Img(UI_IMG "helpscreens/ui_helpscreen_paylines.png", 1024, 629),

    // Buttons.
    BTN3(UI_IMG "buttons/", "ui_btn_window_back", 200, 60),
    BTN3(UI_IMG "buttons/", "ui_btn_bet", 184, 60),
    BTN3(UI_IMG "buttons/", "ui_btn_lines", 184, 60),
    BTN3(UI_IMG "buttons/", "ui_btn_max", 184, 60),
    BTN3(UI_IMG "buttons/", "ui_btn_spin", 136, 104),
    BTN3(UI_IMG "buttons/", "ui_btn_stop", 136, 104),
    BTN3(UI_IMG "buttons/", "ui_btn_menu", 104, 104),
    BTN3(UI_IMG "buttons/", "ui_btn_buy", 104, 60),
    BTN3(UI_IMG "buttons/", "ui_btn_booster", 104, 60),
    Img(UI_IMG "buttons/ui_btn_double_up_up.png", 240, 58),
    Img(UI_IMG "buttons/ui_btn_double_up_down.png", 240, 58),
    BTN3(UI_IMG "buttons/", "ui_btn_pay", 104, 104),
    BTN3(UI_IMG "buttons/", "ui_btn_sound_on", 104, 104),
    BTN3(UI_IMG "buttons/", "ui_btn_sound_off", 104, 104),
    BTN3(UI_IMG "buttons/", "ui_btn_auto_spin", 104, 104),
    BTN3(UI_IMG "buttons/", "ui_btn_lobby", 104, 104),
    Img(UI_IMG "buttons/ui_btn_okay_up.png", 160, 56),
    Img(UI_IMG "buttons/ui_btn_okay_down.png", 160, 56),
    BTN3(UI_IMG "buttons/", "ui_btn_collect", 220, 80),
    BTN3(UI_IMG "buttons/", "ui_btn_store_buy", 180, 56),
    Img(UI_IMG "buttons/ui_btn_select_up.png", 64, 52),
    Img(UI_IMG "buttons/ui_btn_select_down.png", 64, 52),
    Img(UI_IMG "buttons/ui_btn_use_booster_up.png", 182, 56),
    Img(UI_IMG "buttons/ui_btn_use_booster_down.png", 182, 56),
    Img(UI_IMG "buttons/ui_btn_bonus_up.png", 236, 64),
    Img(UI_IMG "buttons/ui_btn_bonus_down.png", 236, 64),
    BTN3(UI_IMG "buttons/", "ui_btn_settings", 104, 60),
    BTN3(UI_IMG "buttons/", "ui_btn_share", 250, 96),
    BTN3(UI_IMG "buttons/", "ui_btn_dailybonus", 290, 96),
    BTN3(UI_IMG "buttons/", "ui_btn_coinbonus", 240, 56),
    BTN3(UI_IMG "buttons/", "ui_machine", 420, 440),
    Img(UI_IMG "buttons/ui_btn_small_okay_up.png", 160, 56),
    Img(UI_IMG "buttons/ui_btn_small_okay_down.png", 160, 56),
    Img(UI_IMG "buttons/ui_btn_small_support_up.png", 160, 56),
    Img(UI_IMG "buttons/ui_btn_small_support_down.png", 160, 56),
    Img(UI_IMG "buttons/ui_btn_small_cancel_up.png", 160, 56),
    Img(UI_IMG "buttons/ui_btn_small_cancel_down.png", 160, 56),
    Img(UI_IMG "buttons/ui_btn_go_up.png", 160, 56),
    Img(UI_IMG "buttons/ui_btn_go_down.png", 160, 56),
    Img(UI_IMG "buttons/ui_btn_x.png", 64, 64),
    BTN3(UI_IMG "buttons/", "ui_btn_exit", 220, 70),
    Img(UI_IMG "buttons/ui_btn_rate_up.png", 200, 60),
    Img(UI_IMG "buttons/ui_btn_rate_down.png", 200, 60),
    Img(UI_IMG "buttons/ui_btn_not_now_up.png", 200, 60),
    Img(UI_IMG "buttons/ui_btn_not_now_down.png", 200, 60),
    Img(UI_IMG "buttons/ui_btn_store_up.png", 220, 70),
    Img(UI_IMG "buttons/ui_btn_store_down.png", 220, 70),
    Img(UI_IMG "buttons/ui_btn_update_up.png", 220, 70),
    Img(UI_IMG "buttons/ui_btn_update_down.png", 220, 70),
    Img(UI_IMG "buttons/ui_btn_buy_coins_up.png", 240, 70),
    Img(UI_IMG "buttons/ui_btn_buy_coins_down.png", 240, 70),
    BTN3(UI_IMG "buttons/", "ui_btn_facebook", 200, 200),
    BTN3(UI_IMG "buttons/", "ui_btn_twitter", 200, 200),
    BTN3(UI_IMG "buttons/", "ui_btn_email", 200, 200),
    BTN3(UI_IMG "buttons/", "ui_btn_text", 200, 200),
    BTN3(UI_IMG "buttons/", "ui_btn_on", 140, 60),
    Img(UI_IMG "buttons/ui_btn_off_up.png", 140, 60),
    Img(UI_IMG "buttons/ui_btn_off_down.png", 140, 60),
    Img(UI_IMG "buttons/ui_btn_slider_down.png", 48, 48),
    BTN3(UI_IMG "buttons/", "ui_btn_info", 56, 56),
    Img(UI_IMG "buttons/ui_btn_credits.png", 200, 50),
    BTN3(UI_IMG "buttons/", "ui_btn_privacy_policy", 300, 60),
    BTN3(UI_IMG "buttons/", "ui_btn_prev", 180, 60),
    BTN3(UI_IMG "buttons/", "ui_btn_next", 180, 60),

    // Common sounds, by index.
    Loop(UI_SND "main_menu_music.ogg"),
    Snd(UI_SND "ui_generic_btn.ogg"),
    Snd(UI_SND "ui_btn_lobby.ogg"),
    Snd(UI_SND "ui_paytable_btn.ogg"),
    Snd(UI_SND "ui_spin_btn.ogg"),
    Snd(UI_SND "ui_stop_btn.ogg"),
    Snd(UI_SND "ui_crowd_cheer_2.ogg"),
    Snd(UI_SND "ui_level_up_congrats.ogg"),
    Snd(UI_SND "ui_coin_explosion_intro.ogg"),
    Loop(UI_SND "ui_coin_explosion_loop.ogg"),
    Snd(UI_SND "ui_coin_explosion_outro.ogg"),
    Snd(UI_SND "ui_tap_locked_machine.ogg"),
    // Machine scene sounds.
    Loop(UI_SND "ui_award_loop_1a.ogg"),
    Loop(UI_SND "ui_award_loop_1b.ogg"),
    Loop(UI_SND "ui_award_loop_1c.ogg"),
    Loop(UI_SND "ui_award_loop_1d.ogg"),
    Loop(UI_SND "ui_award_loop_4.ogg"),
    Loop(UI_SND "ui_award_loop_5.ogg"),
    Loop(UI_SND "ui_award_loop_6.ogg"),
    Loop(UI_SND "ui_award_loop_large.ogg"),
    Snd(UI_SND "ui_stab_1.ogg"),
    Snd(UI_SND "ui_stab_2.ogg"),
    Snd(UI_SND "ui_stab_3.ogg"),
    Snd(UI_SND "ui_stab_4.ogg"),
    Snd(UI_SND "ui_stab_5.ogg"),
    Loop(UI_SND "ui_double_up_loop.ogg"),
    Snd(UI_SND "ui_double_up_pick_win.ogg"),
    Snd(UI_SND "ui_double_up_pick_lose.ogg"),
    Snd(UI_SND "bonus_round_intro.ogg"),
    Loop(UI_SND "bonus_round_loop.ogg"),
    Snd(UI_SND "bonus_round_wheel_spin.ogg"),
    Snd(UI_SND "bonus_round_spin_slow.ogg"),
    Snd(UI_SND "bonus_round_spin_slow2.ogg"),
    Snd(UI_SND "bonus_round_bling.ogg"),
    Snd(UI_SND "bonus_round_outro.ogg"),
    Snd(UI_SND "ui_btn_item_select.ogg"),
    // Spin lists kept in the application folder ("reels").
    Snd(UI_SND "reels/ls_reel_spin_01.ogg"),
    Snd(UI_SND "reels/ls_reel_spin_02.ogg"),
    Snd(UI_SND "reels/ls_reel_spin_03.ogg"),
    Snd(UI_SND "reels/ls_reel_spin_04.ogg"),
    Snd(UI_SND "reels/ls_respin_01.ogg"),
    Snd(UI_SND "reels/ls_respin_02.ogg"),
    Snd(UI_SND "reels/ls_respin_03.ogg"),
    Snd(UI_SND "reels/ls_respin_04.ogg"),

    // Machine sounds.
    Snd(LS_SND "ls_sym_shamrock.ogg"),
    Snd(LS_SND "ls_sym_leprechaun.ogg"),
    Snd(LS_SND "ls_sym_coin.ogg"),
    Snd(LS_SND "ls_sym_seven.ogg"),
    Snd(LS_SND "ls_sym_horseshoe.ogg"),
    Snd(LS_SND "ls_sym_hat.ogg"),
    Snd(LS_SND "ls_sym_mushrooms.ogg"),
    Snd(LS_SND "ls_sym_shoes.ogg"),
    Snd(LS_SND "ls_sym_pipe.ogg"),
    Snd(LS_SND "ls_sym_gold_pot.ogg"),
    Snd(LS_SND "ls_sym_free_spins.ogg"),
    Snd(LS_SND "ls_reel_spin_01.ogg"),
    Snd(LS_SND "ls_reel_spin_02.ogg"),
    Snd(LS_SND "ls_reel_spin_03.ogg"),
    Snd(LS_SND "ls_reel_spin_04.ogg"),
    Snd(LS_SND "ls_respin_01.ogg"),
    Snd(LS_SND "ls_respin_02.ogg"),
    Snd(LS_SND "ls_respin_03.ogg"),
    Snd(LS_SND "ls_respin_04.ogg"),
    Snd(LS_SND "ls_bonus_intro.ogg"),
    Loop(LS_SND "ls_bonus_loop.ogg"),
    Snd(LS_SND "ls_bonus_pick.ogg"),
    Snd(LS_SND "ls_bonus_round1_welcome.ogg"),
    Snd(LS_SND "ls_bonus_shamrocks_lucky.ogg"),
    Snd(LS_SND "ls_bonus_lucky_day.ogg"),
    Snd(LS_SND "ls_bonus_go_to_rainbow.ogg"),
    Snd(LS_SND "ls_bonus_round2_welcome.ogg"),
    Snd(LS_SND "ls_bonus_outro.ogg"),
};

// These are written without the "assets/" prefix, unlike the paths in kAssets. The list is kept by
// hand and is not derived from the table: it names folders that no row uses, such as "ui/videos"
// and "ls/fonts", and leaves out subfolders that rows do use, such as "buttons" under
// "ui/images/hi".
const char* const kFolders[] = {
    "ui/fonts",     "ui/images/co", "ui/images/hi", "ui/sheets/co", "ui/sheets/hi", "ui/sounds",
    "ui/videos",    "ui/videos/hi", "ls/fonts",     "ls/images/co", "ls/images/hi", "ls/sheets/co",
    "ls/sheets/hi", "ls/sounds",    "ls/videos",    "ls/videos/hi",
};

// Art shown larger than its 1x size in the 1024 x 768 frame: the machine's reel symbols (1.6 to
// 2.048 times), the symbol explosion (2 times) and the popup windows (1.25 times), the lobby's
// popup windows and sale pictures (1.25 times, the rate popup's 1.5 up), its self-promotion buttons
// (1.125 times) and status-check window (1.25 times), and the message windows (the store's 1.3
// times, the options' information popup 1.2 times).
const char* const kShownEnlarged[] = {
    LS_SHEET "ls_sym_logo.plist",
    LS_SHEET "ls_sym_leprechaun.plist",
    LS_SHEET "ls_sym_coin.plist",
    LS_SHEET "ls_sym_seven.plist",
    LS_SHEET "ls_sym_horseshoe.plist",
    LS_SHEET "ls_sym_hat.plist",
    LS_SHEET "ls_sym_mushrooms.plist",
    LS_SHEET "ls_sym_shoes.plist",
    LS_SHEET "ls_sym_pipe.plist",
    LS_SHEET "ls_sym_bonus.plist",
    LS_SHEET "ls_sym_free_spins.plist",
    UI_SHEET "ui_sym_explosion.plist",
    UI_IMG "ui_free_spin_intro.png",
    UI_IMG "ui_free_spin_award_window.png",
    UI_IMG "ui_booster_window.png",
    UI_IMG "ui_wand_window_2.png",
    UI_IMG "ui_wand_results_window.png",
    UI_IMG "ui_level_up_window_booster.png",
    UI_IMG "ui_level_up_window_booster_bet.png",
    UI_IMG "ui_level_up_window_booster_line.png",
    UI_IMG "ui_window_blank.png",
    UI_IMG "ui_window_share.png",
    UI_IMG "ui_window_store.png",
    UI_IMG "ui_window_update.png",
    UI_IMG "ui_window_coin_sale.png",
    UI_IMG "ui_window_special_sale.png",
    UI_IMG "preset_sales/ui_sale_generic.png",
    UI_IMG "preset_sales/ui_sale_memorial_day.png",
    UI_IMG "preset_sales/ui_sale_fathers_day.png",
    UI_IMG "preset_sales/ui_sale_fourth_of_july.png",
    UI_IMG "preset_sales/ui_sale_halloween.png",
    UI_IMG "preset_sales/ui_sale_veterans_day.png",
    UI_IMG "preset_sales/ui_sale_thanksgiving_day.png",
    UI_IMG "preset_sales/ui_sale_christmas.png",
    UI_IMG "preset_sales/ui_sale_new_year.png",
    UI_IMG "preset_sales/ui_sale_valentines_day.png",
    UI_IMG "buttons/ui_btn_ads_1.plist",
    UI_IMG "buttons/ui_btn_ads_2.plist",
    UI_IMG "buttons/ui_btn_ads_3.plist",
    UI_IMG "buttons/ui_btn_ads_4.plist",
    UI_IMG "ui_window_update_bar.png",
    UI_IMG "ui_generic_window.png",
    UI_IMG "ui_generic_window_big.png",
};

// The comparison is exact, so ".FNT" does not match ".fnt". An empty tail matches every string.
bool EndsWith(std::string_view s, std::string_view tail) {
    // The length test has to come first. The sizes are unsigned, so with a string shorter than the
    // tail the subtraction would wrap to a huge position and substr would throw. For "a.fnt" and
    // ".fnt" the start is 5 - 4 = 1, which leaves ".fnt".
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

// The span looks straight into the static table, with no copy, so it and the rows it reaches stay
// valid for the whole run. Rows come in the order they are written in the table.
std::span<const AssetEntry> AllAssets() {
    return kAssets;
}

// At launch CGameApplication copies these paths into strings and hands them to the file utilities
// through setArt2xAlways. Sheets are listed by their .plist path and not by their picture. Art
// that a screen starts to show above its 1x size has to be added to the list by hand, as nothing
// here works it out from the scales.
std::span<const char* const> ArtShownEnlarged() {
    return kShownEnlarged;
}

// The path must be the full request path, "assets/" included, with the same case and slashes as in
// the table. The result points into the static table, so the caller may keep it and must not
// delete it.
const AssetEntry* FindAsset(std::string_view path) {
    // A plain walk from the first row, which costs up to one string comparison per row for each
    // call. Code that needs the same row often does better to keep the pointer.
    for (const AssetEntry& e : kAssets)
        if (path == e.path) return &e;
    // An unknown path is an ordinary result and not an error, so callers have to test for null
    // before they use the row.
    return nullptr;
}

// Gives the names of the frames inside a sheet, worked out from the row alone without reading the
// .plist. The art's own frame names therefore have to follow the pattern in the row.
std::vector<std::string> SheetFrameNames(const AssetEntry& entry) {
    std::vector<std::string> names;
    // Any other kind of row, or a sheet with no frames text, gives an empty list, so a caller can
    // pass any row without checking its kind first.
    if (entry.kind != AssetKind::SpriteSheet || !entry.frames) return names;
    std::string_view pattern = entry.frames;
    // The length must be exactly 2, so the sheet number is a single digit. This test comes before
    // the others because "@0" holds neither a percent sign nor a bar and would otherwise be
    // returned as a frame name.
    if (pattern.size() == 2 && pattern[0] == '@') {
        // Self-promotion sheet n holds the up and down frames of sibling rows 7n to 7n+6.
        const int sheet = pattern[1] - '0';
        // "@2" covers rows 14 to 20, and "@3", the highest in the table, ends at row 27, so
        // g_sGameAdInfo needs at least 28 rows. Reordering its rows moves buttons from one sheet
        // to another, and the art must follow.
        for (int row = sheet * 7; row < sheet * 7 + 7; ++row) {
            // Each row adds two names, so a sheet gives 7 x 2 = 14, which matches the count in its
            // table row. That count is not read here; it has to be kept in step by hand.
            names.push_back(std::string("ui_btn_ad_") + g_sGameAdInfo[row].szCode + "_up.png");
            names.push_back(std::string("ui_btn_ad_") + g_sGameAdInfo[row].szCode + "_down.png");
        }
    } else if (pattern.find('%') != std::string_view::npos) {
        // Room for 127 characters and the closing zero. snprintf cuts a longer name short instead
        // of writing past the end, so a pattern should stay well below that length.
        char buf[128];
        // Frames are numbered from 1 up to and including frameCount: an 18-frame emcee sheet gives
        // "_01" to "_18", with no "_00".
        for (int i = 1; i <= entry.frameCount; ++i) {
            // The row's text is itself the format, so it must hold exactly one conversion, and
            // that one must take an int, as "%02d" does. A literal percent sign in a name would
            // have to be doubled.
            std::snprintf(buf, sizeof buf, entry.frames, i);
            names.emplace_back(buf);
        }
    } else {
        // This branch takes the names exactly as listed between the bars. frameCount is not
        // consulted, so the 23 of the double-up row must be kept equal to the number of names by
        // hand.
        size_t start = 0;
        // The test is <= and not <, so a position equal to the length still yields a name. A bar
        // at the very end of the list would therefore add an empty name.
        while (start <= pattern.size()) {
            size_t bar = pattern.find('|', start);
            // No further bar means that this is the last name, which runs to the end of the text.
            // Setting bar to the length also makes the next start one past it, and that ends the
            // loop. For "a|b" start goes 0, 2, 4, and 4 is above the length of 3.
            if (bar == std::string_view::npos) bar = pattern.size();
            names.emplace_back(pattern.substr(start, bar - start));
            start = bar + 1;
        }
    }
    // The names come back in byte order, not in the order of the row. Numbered frames keep their
    // sequence because they are padded with zeros, but "_down" comes before "_up", and the
    // double-up list starts with "ui_btn_black_disabled.png" instead of the card back. Callers
    // should search by name and not by the position in the row's text.
    std::sort(names.begin(), names.end());
    return names;
}

// A sheet or bitmap font comes as two files, the description and a picture with the same folder
// and base name. Other kinds stand alone and give an empty string, which callers can use as the
// sign that there is no second file.
std::string CompanionImagePath(const AssetEntry& entry) {
    if (entry.kind != AssetKind::SpriteSheet && entry.kind != AssetKind::BitmapFont) return {};
    std::string p = entry.path;
    // The search runs from the end, so only the extension is replaced: "ui_win_box.plist" becomes
    // "ui_win_box.png". With no dot in the path, substr would keep the whole text and ".png" would
    // simply be added.
    const size_t dot = p.rfind('.');
    return p.substr(0, dot) + ".png";
}

// Maps a request path to a path under the root folder that holds the "ui" and "ls" folders. It
// only joins text and does not check that the file exists. With the root "data",
// "assets/ui/sounds/ui_stab_1.ogg" gives "data/ui/sounds/ui_stab_1.ogg".
std::string AssetFilePath(std::string_view root, std::string_view requestPath) {
    constexpr std::string_view kBase = "assets/";
    // substr shortens its result when the request is shorter than the prefix, so a short or empty
    // path just fails the comparison. A path without the prefix, such as an entry of AssetFolders,
    // is used as it stands.
    if (requestPath.substr(0, kBase.size()) == kBase) requestPath.remove_prefix(kBase.size());
    std::string out(root);
    // The slash is added only where it is missing, so "data" and "data/" give the same result. An
    // empty root gets none, which keeps the path relative instead of making it start at the top of
    // the file system.
    if (!out.empty() && out.back() != '/') out += '/';
    out += requestPath;
    return out;
}

// The entries are relative to the same root that AssetFilePath takes, so each can be passed to it
// directly to get the folder's path.
std::span<const char* const> AssetFolders() {
    return kFolders;
}

// A result of 0 means that no size is known, either because the path is not a .fnt file or because
// its name has no digits. Callers should treat it as such and not scale by it.
int FontPointSize(std::string_view fontPath) {
    if (!EndsWith(fontPath, ".fnt")) return 0;
    const size_t slash = fontPath.rfind('/');
    // Cutting the folders off first keeps a digit in a folder name from being taken for the size.
    // With no slash, the whole path is the name.
    std::string_view name = fontPath.substr(slash == std::string_view::npos ? 0 : slash + 1);
    // The size is the first run of digits in the name.
    size_t i = 0;
    while (i < name.size() && (name[i] < '0' || name[i] > '9')) ++i;
    // Builds the number digit by digit: for "futura_gold_bold_128.fnt" it goes 1, 12, 128. It
    // stops at the first character that is not a digit, so "hatten_30_white_stroke_black.fnt"
    // gives 30.
    int size = 0;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9') size = size * 10 + (name[i++] - '0');
    return size;
}

// Lines are counted from 1, as players see them, while the table starts at 0. A number outside 1
// to LS_NUM_PAYLINES gives white, so the caller always gets a usable colour but cannot tell a bad
// line number from a white line.
Rgb PaylineColour(int line) {
    // The payline drawing's own colours, so that each tag matches its line.
    if (line < 1 || line > LS_NUM_PAYLINES) return {255, 255, 255};
    const uint8_t* c = g_sLS_PaylineSpriteInfo[line - 1].nColor;
    return {c[0], c[1], c[2]};
}

// Unlike PaylineColour, this reports a line number outside the range with null, so the result must
// be tested before it is read. The pointer leads into the shared table and must not be freed.
const int* PaylineRows(int line) {
    if (line < 1 || line > LS_NUM_PAYLINES) return nullptr;
    // The bare pointer does not carry the length of the row, so the caller has to know from the
    // table's declaration how many values it may read.
    return g_nLineSymbolIntersection[line - 1];
}

}  // namespace assets
