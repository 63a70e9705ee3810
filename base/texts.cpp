// The text tables: the scrambler, descrambling at start-up and the lookups by number.
#include "base/texts.h"

namespace {

// The tables are plain once DescrambleTexts has run; a second call must not scramble
// them again (tests and tools may each ask for plain texts).
bool TextsPlain = false;

// Skips count strings from the start of a block; nullptr when that runs past its end.
const uint8_t* SkipStrings(const uint8_t* block, uint16_t size, uint16_t count) {
    uint32_t at = 0;
    for (uint16_t i = 0; i < count; ++i) {
        if (at >= size) return nullptr;
        at += 1u + block[at];
    }
    return at < size ? block + at : nullptr;
}

// The string at p, cut where the block ends.
std::string StringAt(const uint8_t* block, uint16_t size, const uint8_t* p) {
    if (!p) return {};
    uint32_t length = p[0];
    uint32_t room = uint32_t(block + size - (p + 1));
    if (length > room) length = room;
    return std::string(reinterpret_cast<const char*>(p + 1), length);
}

} // namespace

void Scramble(uint8_t seed, uint8_t* buffer, uint16_t length) {
    uint8_t key = seed;
    for (uint16_t i = 0; i < length; ++i) buffer[i] ^= key++;
}

void DescrambleTexts() {
    if (TextsPlain) return;
    Scramble(CatalogueSeed, MessageCatalogue, MessageCatalogueSize);
    Scramble(DialogSeed, DialogTextTable, DialogTextTableSize);
    Scramble(ExitNoticeSeed, ExitNoticeTable, ExitNoticeTableSize);
    TextsPlain = true;
}

const uint8_t* MessageAddress(uint16_t n) {
    return SkipStrings(MessageCatalogue, MessageCatalogueSize, n == 0 ? 0 : uint16_t(n - 1));
}

std::string GetMessage(uint16_t n) {
    if (n == 0) return {};
    return StringAt(MessageCatalogue, MessageCatalogueSize, MessageAddress(n));
}

uint8_t DialogTextLength(uint16_t n) {
    return uint8_t(GetDialogText(n).size());
}

std::string GetDialogText(uint16_t n) {
    return StringAt(DialogTextTable, DialogTextTableSize, SkipStrings(DialogTextTable, DialogTextTableSize, n));
}

std::string GetExitNotice(uint8_t code) {
    return StringAt(ExitNoticeTable, ExitNoticeTableSize, SkipStrings(ExitNoticeTable, ExitNoticeTableSize, code));
}
