#pragma once
// The program's one random number source: the standard library's rand(),
// seeded once at start-up. Every random choice of the game draws from it.

// Seeds the generator (srand). Called once at start-up with the current time.
void MobSeedRandom(unsigned int nSeed);

// Returns a value from 0 to n - 1 (n >= 1), drawn with rand().
unsigned long MobRandom(unsigned long n);

// Returns an int from 0 to n - 1 (n >= 1), drawn with rand().
int MobRandomInt(int n);

// Permutes values[0..n-1] in place: one Fisher-Yates pass over each shrinking
// tail. Draws nothing when n is below 2.
void MobShuffleArray(int n, int* values);
