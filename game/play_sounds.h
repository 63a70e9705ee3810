// The speaker's sounds of the game.
#pragma once
#include <cstdint>

void SoundEat();
void SoundReady(uint8_t banner);   // 0, 1 short; 2 long
void SoundCaught();
void SoundDying();
void SoundLevelComplete();
void SoundGameOver();
