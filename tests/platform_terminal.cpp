// The final text screen as the terminal gets it: rows up to the cursor, colours, trims.
#include <gtest/gtest.h>

#include <string>

#include "platform/host/host_terminal.h"
#include "platform/pc/vga.h"

namespace {

void Put(uint8_t row, uint8_t column, const std::string& text, uint8_t attribute) {
    for (size_t i = 0; i < text.size(); ++i)
        TextScreenPut(row, uint8_t(column + i), uint8_t(text[i]), attribute);
}

} // namespace

TEST(TerminalScreen, RowsUpToTheCursorInTheirColours) {
    VgaSetMode(0x03);
    Put(0, 0, " HRA ", 0x1E);          // yellow on blue
    Put(0, 5, "konec", 0x07);
    Put(1, 0, "Na shledanou \x9e", 0x07);
    Put(3, 0, "past the cursor", 0x07);
    TextCursor(2, 0);
    EXPECT_EQ(FinalTextScreen(false), " HRA konec\nNa shledanou Ř\n");
    EXPECT_EQ(FinalTextScreen(true),
              "\x1b[0;93;44m HRA \x1b[0;37;40mkonec\x1b[0m\n"
              "\x1b[0;37;40mNa shledanou Ř\x1b[0m\n");
    // Blanks in a colour are kept at the end of a row; default ones are cut.
    Put(1, 20, "  ", 0x40);
    EXPECT_EQ(FinalTextScreen(false), " HRA konec\nNa shledanou Ř        \n");
    // The cursor inside a row takes that row too.
    TextCursor(3, 4);
    EXPECT_EQ(FinalTextScreen(false), " HRA konec\nNa shledanou Ř        \n\npast the cursor\n");
}

TEST(TerminalScreen, NothingForABlankOrGraphicsScreen) {
    VgaSetMode(0x03);
    TextCursor(2, 0);
    EXPECT_EQ(FinalTextScreen(true), "");
    VgaSetMode(0x12);
    EXPECT_EQ(FinalTextScreen(false), "");
    VgaSetMode(0x03);
}
