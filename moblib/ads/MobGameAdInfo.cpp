#include "moblib/ads/MobGameAdInfo.h"

const sGameAdInfo g_sGameAdInfo[kNumGameAds] = {
    {"aq", "Aquamarine Reels", "rer.evazurudari.aquamarinereels"},
    {"bd", "Buffalo Dunes", "rer.evazurudari.buffalodunes"},
    {"cc", "Cherry Carnival", "rer.evazurudari.cherrycarnival"},
    {"dk", "Dragon Keep", "rer.evazurudari.dragonkeep"},
    {"ef", "Emerald Falls", "rer.evazurudari.emeraldfalls"},
    {"fj", "Frozen Jewels", "rer.evazurudari.frozenjewels"},
    {"gr", "Golden Rooster", "rer.evazurudari.goldenrooster"},
    {"hh", "Haunted Harvest", "rer.evazurudari.hauntedharvest"},
    {"ic", "Island Cruise", "rer.evazurudari.islandcruise"},
    {"jt", "Jungle Temple", "rer.evazurudari.jungletemple"},
    {"kn", "Knight's Nugget", "rer.evazurudari.knightsnugget"},
    {"lm", "Lucky Moonrise", "rer.evazurudari.luckymoonrise"},
    {"ls", "Torvane Tokens", "rer.evazurudari.zizavevovozoraved"},
    {"mp", "Mystic Pharaoh", "rer.evazurudari.mysticpharaoh"},
    {"nv", "Neon Vegas", "rer.evazurudari.neonvegas"},
    {"oc", "Ocean Crown", "rer.evazurudari.oceancrown"},
    {"pp", "Pirate Plunder", "rer.evazurudari.pirateplunder"},
    {"qs", "Queen of Spades", "rer.evazurudari.queenofspades"},
    {"rw", "Red Wolf Canyon", "rer.evazurudari.redwolfcanyon"},
    {"sg", "Samurai Gold", "rer.evazurudari.samuraigold"},
    {"tt", "Tiki Treasure", "rer.evazurudari.tikitreasure"},
    {"uv", "Ultraviolet Sevens", "rer.evazurudari.ultravioletsevens"},
    {"vv", "Viking Voyage", "rer.evazurudari.vikingvoyage"},
    {"wh", "Wild Horses", "rer.evazurudari.wildhorses"},
    {"xc", "Xtreme Cash", "rer.evazurudari.xtremecash"},
    {"yd", "Yeti Diamonds", "rer.evazurudari.yetidiamonds"},
    {"zf", "Zodiac Fortune", "rer.evazurudari.zodiacfortune"},
    {"bb", "Bonanza Bells", "rer.evazurudari.bonanzabells"},
};

const int g_nOurGameAd = 12;
