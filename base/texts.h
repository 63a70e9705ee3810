// The scrambled text tables (message catalogue, dialog texts, exit notices), the exit
// banner and the start-up notice; the scrambler and the lookups by number.
#pragma once
#include <cstdint>
#include <string>

#include "text_names.h"

constexpr uint16_t MessageCatalogueSize = 3864;
constexpr uint16_t DialogTextTableSize = 609;
constexpr uint16_t ExitNoticeTableSize = 76;
constexpr uint16_t ExitBannerSize = 70;
constexpr uint16_t StartupNoticeSize = 17;

// The blocks as built into the program (scrambled until DescrambleTexts has run).
extern uint8_t MessageCatalogue[MessageCatalogueSize];
extern uint8_t DialogTextTable[DialogTextTableSize];
extern uint8_t ExitNoticeTable[ExitNoticeTableSize];
extern const uint8_t ExitBanner[ExitBannerSize];
extern uint8_t StartupNotice[StartupNoticeSize];
extern const uint8_t CatalogueSeed, DialogSeed, ExitNoticeSeed, BannerSeed, NoticeSeed;

// XOR with a key that starts at seed and grows by one a byte; its own inverse.
void Scramble(uint8_t seed, uint8_t* buffer, uint16_t length);
void DescrambleTexts();

// Message n (from 1) of the catalogue, a copy.
std::string GetMessage(uint16_t n);
// Where message n's length byte lies in the catalogue.
const uint8_t* MessageAddress(uint16_t n);
uint8_t DialogTextLength(uint16_t n);
std::string GetDialogText(uint16_t n);
std::string GetExitNotice(uint8_t code);
