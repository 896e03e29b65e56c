// The double-up card game's rules: the four aces, the guesses, and what a guess does to the stake.
#pragma once

// Card values: the back, then the four aces. Red: hearts and diamonds; black: spades and clubs.
enum eDoubleUpCard : int {
    DOUBLE_UP_CARD_BACK = 0,
    DOUBLE_UP_CARD_SPADES = 1,
    DOUBLE_UP_CARD_HEARTS = 2,
    DOUBLE_UP_CARD_DIAMONDS = 3,
    DOUBLE_UP_CARD_CLUBS = 4,
};

// The guesses, by the tags of the buttons that make them (the scene's one button callback tells the
// buttons apart by these).
enum eDoubleUpTag : int {
    DOUBLE_UP_TAG_COLLECT = 8193,
    DOUBLE_UP_TAG_RED = 8194,
    DOUBLE_UP_TAG_BLACK = 8195,
    DOUBLE_UP_TAG_SPADE = 8196,
    DOUBLE_UP_TAG_HEART = 8197,
    DOUBLE_UP_TAG_DIAMOND = 8198,
    DOUBLE_UP_TAG_CLUB = 8199,
};

// How much a guess multiplies the stake when the card is `card`: 2 for a right colour, 4 for a right
// suit, 0 for a wrong guess (or a tag that is no guess).
int DoubleUpGuessFactor(int nTag, int nCard);

// The most cards of one game.
constexpr int kDoubleUpPicks = 4;

// The stake after a guess at `card`: times its factor (0: the game is lost).
unsigned long long DoubleUpStakeAfter(int nTag, int nCard, unsigned long long stake);
