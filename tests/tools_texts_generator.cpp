// The texts generator: the sources as they are build, and each kind of text that would not
// fit where it is drawn, or not fit its block, fails the build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "tests/test_support.h"

namespace {

std::string Generator() { return std::string(BLUDISTE_GAME_DIR) + "/../make_texts"; }

// One edit of a copy of texts/: the line that starts with key (or, with an empty key, the
// end of the file) becomes line; an empty line deletes it.
struct Edit { const char* file; std::string key; std::string line; };

int Generate(const Edit& edit, std::string* readme = nullptr, std::string* names = nullptr,
             std::string* hostTexts = nullptr) {
    std::string dir = MakeScratchDir();
    for (auto& e : std::filesystem::directory_iterator(std::string(BLUDISTE_SOURCE_DIR) + "/texts"))
        std::filesystem::copy_file(e.path(), dir + e.path().filename().string());
    if (edit.file) {
        std::string path = dir + edit.file;
        std::istringstream in(ReadFileBytes(path));
        std::string out, l;
        bool done = false;
        while (std::getline(in, l)) {
            // A key "n\t" stands for line n whether or not it carries a name.
            std::string named = edit.key.empty() ? "" : edit.key.substr(0, edit.key.size() - 1) + " ";
            if (!done && !edit.key.empty() && (l.rfind(edit.key, 0) == 0 || l.rfind(named, 0) == 0)) {
                done = true;
                if (!edit.line.empty()) out += edit.line + "\n";
                continue;
            }
            out += l + "\n";
        }
        if (edit.key.empty()) out += edit.line + "\n";
        else EXPECT_TRUE(done) << edit.key;
        if (std::string(edit.file) == "notice.txt") out = edit.line;
        WriteFileBytes(path, out);
    }
    std::string cmd = std::string("'") + Generator() + "' '" + dir + "' '" + dir + "out.cpp' '" + dir + "names.h' '" + dir +
                      "README' '" + dir + "host.h' 2>/dev/null";
    int rc = std::system(cmd.c_str());
    if (readme) *readme = ReadFileBytes(dir + "README");
    if (names) *names = ReadFileBytes(dir + "names.h");
    if (hostTexts) *hostTexts = ReadFileBytes(dir + "host.h");
    int status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    EXPECT_EQ(FileExists(dir + "out.cpp"), status == 0);
    return status;
}

} // namespace

TEST(TextsGenerator, TheSourcesBuildAndTheReadMeIsCopied) {
    std::string readme, names, hostTexts;
    EXPECT_EQ(Generate({nullptr, "", ""}, &readme, &names, &hostTexts), 0);
    EXPECT_EQ(readme, ReadFileBytes(std::string(BLUDISTE_SOURCE_DIR) + "/texts/readme.txt"));
    for (const char* named : {"constexpr uint16_t MsgLevelSetSignature = 21;", "constexpr uint16_t DlgBoxTitle = 0;"})
        EXPECT_NE(names.find(named), std::string::npos) << named;
    // The host's texts keep their UTF-8 bytes and their line breaks.
    EXPECT_NE(hostTexts.find("inline constexpr char HostVersion[] =\n    \"Bludi\\305\\241t\\304\\233 {version}\";"),
              std::string::npos) << hostTexts.substr(0, 400);
}

TEST(TextsGenerator, TextsThatDoNotFitFailTheBuild) {
    std::string long255(255, 'x');
    std::string manyLong;
    for (int n = 130; n <= 152; ++n) manyLong += std::to_string(n) + "\t" + long255 + (n < 152 ? "\n" : "");
    struct Case { Edit edit; bool builds; } cases[] = {
        {{"messages.txt", "116\t", "116\tZvuk: pípání"}, false},             // P not the 11th
        {{"messages.txt", "113\t", "113\tRychle"}, false},                   // T not the first
        {{"messages.txt", "10\t", "10\tNová hra"}, false},                   // S is the entry's key
        {{"messages.txt", "24\t", "24\tUroveň"}, true},                       // U over U or Ú alike
        {{"messages.txt", "30\t", "30\tVyplnit"}, false},                    // caption over 5
        {{"messages.txt", "75\t", "75\tOBRAZKY12.OBR"}, false},              // file name over 12
        {{"messages.txt", "71\t", "71\t.HRYX"}, false},                      // 8 digits + 5 is 13
        {{"messages.txt", "1\t", "1\t" + std::string(71, 'B')}, true},       // centred: 71 fits
        {{"messages.txt", "1\t", "1\t" + std::string(72, 'B')}, false},
        {{"messages.txt", "90\t", "90\tPřipravte se!!"}, false},             // wider than its banner
        {{"messages.txt", "36\t", "36\t0123456789ABCDE"}, false},            // 15 digits
        {{"messages.txt", "43\t", "43\t468:020"}, false},
        {{"messages.txt", "50\t", ""}, false},                                // a gap
        {{"messages.txt", "", "51\tznovu"}, false},                           // a duplicate
        {{"messages.txt", "7\t", "7\tCena 5 €"}, false},                     // not in the code page
        {{"messages.txt", "7\t", "7 TitleGoal\tSněz tečky"}, true},            // a named text
        {{"messages.txt", "7\t", "7 9Goal\tSněz tečky"}, false},               // a name is a word
        {{"messages.txt", "7\t", "7 TitleChase\tSněz tečky"}, false},          // named twice
        {{"messages.txt", "130\t", manyLong}, false},                         // over 3864 bytes
        {{"dialogs.txt", "13\t", "13\t" + std::string(65, 'd')}, true},
        {{"dialogs.txt", "13\t", "13\t" + std::string(66, 'd')}, false},
        {{"exit_notices.txt", "2\t", "2\t" + std::string(60, 'n')}, false},  // over 76 bytes
        {{"exit_notices.txt", "", "3\tnavíc"}, false},
        {{"banner.txt", "07\t", "07\t Hraj zas!"}, false},                   // 63 characters
        {{"notice.txt", "", "Bludiště 1.0"}, false},                          // no "$"
        {{"notice.txt", "", "Bludiště 1.0 ....$"}, false},                    // 18 bytes
        {{"notice.txt", "", "Bludiště\n$"}, true},
        {{"host.txt", "[Version]", "[Verze2]"}, true},
        {{"host.txt", "[Version]", "[Usage]"}, false},                        // named twice
        {{"host.txt", "Bludiště {version}", "Bludiště {verze"}, false},       // an open brace
    };
    for (const Case& c : cases)
        EXPECT_EQ(Generate(c.edit) == 0, c.builds) << c.edit.file << ": " << c.edit.line.substr(0, 40);
}

TEST(TextsGenerator, TheNewSetsNoticeFitsItsBoxWhateverTheSetsName) {
    // Message 130 (24 characters), a set's file name of up to 12 and message 131 make one
    // message-box body: 29 characters for 131 fit, 30 do not.
    for (size_t after : {29u, 30u}) {
        Edit edit{"messages.txt", "131\t", "131 NewSetAfter\t" + std::string(after, 'x')};
        EXPECT_EQ(Generate(edit) == 0, after == 29u) << after;
    }
}
