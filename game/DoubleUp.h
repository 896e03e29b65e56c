// The double-up card game's cards and buttons. The game itself (its screen and states 54 to 60) is
// part of CSceneGame, in DoubleUp.cpp; its rules are the machine session's (machine/DoubleUpRules.h).
#pragma once

#include "machine/DoubleUpRules.h"
