// The user's settings record of six bytes and the settings file, which holds it as it is.
#pragma once
#include <cstdint>

struct SettingsRecord {
    uint8_t Speed;         // game speed 0-6
    uint8_t FixedPacing;   // non-zero: the frame loop paced by Pace
    uint8_t Pace;          // 0-50
    uint8_t Difficulty;    // 1-3
    uint8_t Sound;         // non-zero: sound on
    uint8_t SixthOption;   // shown on the settings screen, switched by nothing
};
static_assert(sizeof(SettingsRecord) == 6);

extern SettingsRecord Settings;

// The record's bytes in file order.
inline uint8_t* SettingsBytes() { return reinterpret_cast<uint8_t*>(&Settings); }

void ReadSettings();
bool WriteSettings();
