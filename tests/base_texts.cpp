// The scrambler, the built-in text tables as the texts/ sources give them, the lookups by
// number and the exit screen's text cells.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/texts.h"
#include "platform/pc/codepage.h"
#include "platform/pc/observe.h"
#include "shell/exit_screen.h"

namespace {

// number -> code-page text, read from a texts/ source as the generator reads it.
std::vector<std::pair<int, std::string>> ReadSourceInOrder(const std::string& name, int base) {
    std::vector<std::pair<int, std::string>> texts;
    std::ifstream in(std::string(BLUDISTE_SOURCE_DIR) + "/texts/" + name);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        size_t tab = line.find('\t');
        std::string bytes;
        EXPECT_TRUE(Utf8ToCodePage(line.substr(tab + 1), bytes)) << line;
        texts.emplace_back(std::stoi(line.substr(0, tab), nullptr, base), bytes);   // a name after the number is passed over
    }
    return texts;
}

std::map<int, std::string> ReadSource(const std::string& name) {
    std::map<int, std::string> texts;
    for (auto& [n, text] : ReadSourceInOrder(name, 10)) texts[n] = text;
    return texts;
}

std::string Cp(const std::string& utf8) {
    std::string bytes;
    Utf8ToCodePage(utf8, bytes);
    return bytes;
}

} // namespace

TEST(Scramble, IsItsOwnInverseAndItsKeyRunsOnAcrossTheWrap) {
    struct Case { uint8_t seed; uint16_t length; } cases[] = {{0x01, 1}, {0xA7, 300}, {0xFF, 17}, {0x5B, 2516}};
    for (const Case& c : cases) {
        std::vector<uint8_t> original(c.length), data(c.length);
        for (uint16_t i = 0; i < c.length; ++i) original[i] = data[i] = uint8_t(i * 37 + 11);
        Scramble(c.seed, data.data(), c.length);
        EXPECT_NE(data, original) << int(c.seed);
        Scramble(c.seed, data.data(), c.length);
        EXPECT_EQ(data, original) << int(c.seed);
    }
    // Zero bytes show the key itself: seed, seed + 1, ..., wrapping from 255 to 0, never
    // starting again at the seed.
    std::vector<uint8_t> zeros(300, 0);
    Scramble(200, zeros.data(), 300);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(zeros[i], uint8_t(200 + i)) << i;
}

TEST(Scramble, ABlockIsOneStreamNotRestartedPerString) {
    // Two blocks of strings that differ only in the first one's length: every byte of the
    // second string lies at another key.
    auto block = [](const std::string& first) {
        std::vector<uint8_t> b;
        for (const std::string& s : {first, std::string("Konec")}) {
            b.push_back(uint8_t(s.size()));
            b.insert(b.end(), s.begin(), s.end());
        }
        return b;
    };
    std::vector<uint8_t> a = block("ab"), b = block("abc");
    Scramble(0x3C, a.data(), uint16_t(a.size()));
    Scramble(0x3C, b.data(), uint16_t(b.size()));
    std::vector<uint8_t> tailA(a.end() - 6, a.end()), tailB(b.end() - 6, b.end());
    EXPECT_NE(tailA, tailB);
}

TEST(TextTables, EveryTextOfTheSourcesIsFoundByItsNumber) {
    DescrambleTexts();
    DescrambleTexts();   // plain stays plain
    std::map<int, std::string> messages = ReadSource("messages.txt");
    ASSERT_GE(messages.size(), 154u);
    for (const auto& [n, text] : messages) EXPECT_EQ(GetMessage(uint16_t(n)), text) << "message " << n;
    for (const auto& [n, text] : ReadSource("dialogs.txt")) {
        EXPECT_EQ(GetDialogText(uint16_t(n)), text) << "dialog text " << n;
        EXPECT_EQ(DialogTextLength(uint16_t(n)), text.size()) << "dialog text " << n;
    }
    for (const auto& [n, text] : ReadSource("exit_notices.txt"))
        EXPECT_EQ(GetExitNotice(uint8_t(n)), text) << "exit notice " << n;
}

TEST(TextTables, FirstStringsAndTheDataTexts) {
    DescrambleTexts();
    // The first string of each table is its number 1 (catalogue) or 0.
    EXPECT_EQ(MessageAddress(1), MessageCatalogue);
    EXPECT_EQ(GetMessage(1), Cp("Vítejte v bludišti"));
    EXPECT_EQ(GetDialogText(0), std::string(reinterpret_cast<const char*>(DialogTextTable) + 1, DialogTextTable[0]));
    EXPECT_EQ(GetExitNotice(0), std::string(reinterpret_cast<const char*>(ExitNoticeTable) + 1, ExitNoticeTable[0]));
    EXPECT_EQ(GetMessage(0), "");
    struct Case { uint16_t n; const char* text; } data[] = {
        {21, "BLUDIŠTĚ - soubor sady úrovní, verze 1"}, {36, "0123456789ABCDEF"}, {43, "468:0202"},
        {70, "PROVOZ.LOG"}, {71, ".HRY"}, {74, "BLUDISTE.BLD"}, {75, "OBRAZKY.OBR"}, {76, "CTIMNE.TXT"},
        {77, "NASTAV.CFG"}, {78, "BEZI.ZAM"}, {79, "ULOZENE.HRY"}};
    for (const Case& c : data) EXPECT_EQ(GetMessage(c.n), Cp(c.text)) << c.n;
    // Past the last string a lookup gives an empty text, not bytes beyond the block.
    EXPECT_EQ(GetDialogText(600), "");
    EXPECT_EQ(GetExitNotice(200), "");
}

TEST(ExitScreen, BannerInRowZeroNoticeInRowOneCursorBelow) {
    DescrambleTexts();
    for (uint8_t code : {2, 0, 2}) {   // the banner stays scrambled: it can be shown again
        ShowExitScreen(code);
        EXPECT_EQ(VgaCurrentMode(), 3);
        // The three runs of the source, attribute in hex, one after another from column 0.
        int col = 0;
        for (const auto& [attribute, text] : ReadSourceInOrder("banner.txt", 16)) {
            for (char c : text) {
                EXPECT_EQ(TextScreenCharacter(0, col), uint8_t(c)) << col;
                EXPECT_EQ(TextScreenAttribute(0, col), attribute) << col;
                ++col;
            }
        }
        EXPECT_EQ(col, 64);
        EXPECT_EQ(TextScreenCharacter(0, 64), ' ');
        std::string notice = GetExitNotice(code);
        for (size_t col = 0; col < notice.size(); ++col) {
            EXPECT_EQ(TextScreenCharacter(1, int(col)), uint8_t(notice[col]));
            EXPECT_EQ(TextScreenAttribute(1, int(col)), 0x0F);
        }
        EXPECT_EQ(TextScreenCharacter(1, int(notice.size())), ' ');
        int row = -1, column = -1;
        TextScreenCursor(row, column);
        EXPECT_EQ(row, 2);
        EXPECT_EQ(column, 0);
    }
}
