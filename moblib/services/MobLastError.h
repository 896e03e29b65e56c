#pragma once
// The library's last-error slot (MobLib::g_nLastErrorValue, g_szLastErrorStr).

// Stores the code and a copy of the text cut to 255 characters (null: empty).
void MobSetLastError(int code, const char* text);
// Copies the text into buffer (at least 256 bytes) when one is given; answers the code.
int MobGetLastError(char* buffer);
