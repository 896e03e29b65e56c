/*
 * Lists the games offered for self-promotion, looked up by row number. LaunchSelfPromoAd puts a
 * row's code in the redirect address, so a code is more than a label. Moving a row changes which
 * game a row number means, and adding one needs kNumGameAds raised, as the array has exactly that
 * many entries.
 */
#include "moblib/ads/MobGameAdInfo.h"

// The codes and titles match the packaged self-promotion button frames.
const sGameAdInfo g_sGameAdInfo[kNumGameAds] = {
    {"gc", "Gold Canyon", "rer.evazurudari.goldcanyon"},
    {"dd", "Diamond Drift", "rer.evazurudari.diamonddrift"},
    {"ss", "Sapphire Sevens", "rer.evazurudari.sapphiresevens"},
    {"wb", "Wild Buffalo", "rer.evazurudari.wildbuffalo"},
    {"rr", "Ruby Riches", "rer.evazurudari.rubyriches"},
    {"ff", "Fortune Falls", "rer.evazurudari.fortunefalls"},
    {"mm", "Mermaid Magic", "rer.evazurudari.mermaidmagic"},
    {"pp", "Pharaoh's Pyramid", "rer.evazurudari.pharaohspyramid"},
    {"ch", "Cherry Harvest", "rer.evazurudari.cherryharvest"},
    {"tt", "Tiger Temple", "rer.evazurudari.tigertemple"},
    {"vv", "Viking Voyage", "rer.evazurudari.vikingvoyage"},
    {"bb", "Bayou Bucks", "rer.evazurudari.bayoubucks"},
    {"ls", "Torvane Tokens", "rer.evazurudari.zizavevovozoraved"},
    {"sk", "Star Knights", "rer.evazurudari.starknights"},
    {"hh", "Haunted Hollow", "rer.evazurudari.hauntedhollow"},
    {"jj", "Jungle Jewels", "rer.evazurudari.junglejewels"},
    {"cc", "Cosmic Coins", "rer.evazurudari.cosmiccoins"},
    {"aa", "Arctic Aurora", "rer.evazurudari.arcticaurora"},
    {"ee", "Emerald Empire", "rer.evazurudari.emeraldempire"},
    {"gg", "Gator Gold", "rer.evazurudari.gatorgold"},
    {"kk", "Koi Kingdom", "rer.evazurudari.koikingdom"},
    {"nn", "Neon Nights", "rer.evazurudari.neonnights"},
    {"oo", "Ocean Oasis", "rer.evazurudari.oceanoasis"},
    {"qq", "Queen's Quest", "rer.evazurudari.queensquest"},
    {"uu", "Unicorn Utopia", "rer.evazurudari.unicornutopia"},
    {"xx", "Xtreme Xmas", "rer.evazurudari.xtremexmas"},
    {"yy", "Yukon Yields", "rer.evazurudari.yukonyields"},
    {"zz", "Zeus Zone", "rer.evazurudari.zeuszone"},
};

// Zero-based row of the entry with code ls: gc is 0, bb is 11 and ls is 12. It must be changed by
// hand when a row is put in or taken out before it.
const int g_nOurGameAd = 12;
