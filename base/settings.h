// The user's six settings bytes and the settings file.
#pragma once
#include <cstdint>

// 0 game speed 0-6, 1 fixed pacing, 2 pace 0-50, 3 difficulty 1-3, 4 sound, 5 sixth option.
extern uint8_t Settings[6];

void ReadSettings();
bool WriteSettings();
