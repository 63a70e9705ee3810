// The legacy window title as compound text: Czech letters in Latin-2, Latin-1 letters in
// their own set, a switch only where the set changes, anything else a question mark.
#include <gtest/gtest.h>

#include "platform/host/compound_text.h"

TEST(WindowTitle, CompoundTextSwitchesSetsWhereTheLettersNeedThem) {
    struct Case {
        const char* utf8;
        std::string compound;
    } cases[] = {
        {"Bludiste", "Bludiste"},
        {"Bludiště", "Bludi\x1b-B\xb9t\xec"},
        {"Bludiště: pauza, klávesa", "Bludi\x1b-B\xb9t\xec: pauza, kl\xe1vesa"},   // á stays in Latin-2
        {"Ä vor ß", "\xc4 vor \xdf"},                                              // Latin-1 from the start
        {"ß ř ß", "\xdf \x1b-B\xf8 \xdf"},                                         // ß is in both
        {"× ř ×", "\xd7 \x1b-B\xf8 \xd7"},
        {"€ – ☺", "? ? ?"},
        {"bad \xff byte", "bad ? byte"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToCompoundText(c.utf8), c.compound) << c.utf8;
}
