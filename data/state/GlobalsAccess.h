// The globals of the player's state reached by name and put back to their built-in values, for the
// tools that drive the game (scripts, tests).
#pragma once

#include <string>

// Sets a global of the state table from text: an int, a flag ("0", "1", "true", "false") or an unsigned
// 64-bit count, or one entry of such an array written "name[index]". False, with the reason in *why,
// for an unknown name, a global of another type, an index outside the array or a value that does not
// read as the global's type. Setting the balance restarts the money meters from the new balance.
bool SetStateGlobalByName(const std::string& name, const std::string& value, std::string* why);

// Reads a global the same way, as text ("" and false for what SetStateGlobalByName would refuse).
bool GetStateGlobalByName(const std::string& name, std::string* value);

// Every global of the state table back to its built-in value (the purchase log emptied).
void RestoreBuiltInGlobals();
