// The standard CRC-32 (reflected, polynomial 0xEDB88320, initial value and
// final exclusive-or 0xFFFFFFFF) that guards the state file.
#pragma once

// Builds the 256-entry table; MobCrc32 calls it on first use.
void MobCrc32Init();

// CRC-32 of `length` bytes; 0 for no bytes.
unsigned int MobCrc32(const unsigned char* data, unsigned int length);
