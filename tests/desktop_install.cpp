// The game installed as a game: `cmake --install` into a scratch prefix puts every file
// where a Debian game has it, the desktop entry passes desktop-file-validate and the
// software centres' metadata appstreamcli, both under the one application id, and the
// installed game, started twice in a virtual X server with a scratch home, prepares the
// player's directory and plays, then keeps the scores entered there in between.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/data_files_support.h"
#include "tests/player_dir_support.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

// The exit status with which xvfb_play.sh says that it found no virtual X server; the play test
// then skips instead of failing.
constexpr int Skipped = 77;

// The desktop entry, the metadata and the icon are all named by the application id.
const std::string AppId = "cz.bludiste.bludiste";

// A shell killed by a signal, or one that system could not start, gives -1, which equals no exit
// status a test expects.
int Status(int rc) { return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1; }

int Shell(const std::string& command) { return Status(std::system(command.c_str())); }

// The prefix the build installs into, once for the whole file.
const std::string& InstalledPrefix() {
    // The static initialiser runs at the first call, whichever test makes it, and later calls
    // reuse the path. A failed install is reported in that first test only; the path is returned
    // all the same, so the others then fail on their own file checks.
    static const std::string prefix = [] {
        std::string p = MakeScratchDir();
        p += "usr";
        std::string command = "'";
        command += BLUDISTE_CMAKE;
        command += "' --install '";
        command += BLUDISTE_BINARY_DIR;
        command += "' --prefix '" + p + "' >/dev/null";
        int status = Shell(command);
        EXPECT_EQ(status, 0) << "cmake --install";
        return p + "/";
    }();
    return prefix;
}

// The width and height of a PNG file, from its header; 0 x 0 when it is none.
void PngSize(const std::string& path, uint32_t& width, uint32_t& height) {
    std::string b = ReadFileBytes(path);
    width = height = 0;
    // 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk
    // type, then 4 each of width and height.
    if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0) return;
    auto word = [&](size_t at) {
        // Big-endian, so 00 00 01 00 gives 256. The cast to uint8_t comes first because a plain
        // char may be signed, and a byte from 0x80 up would then spread ones over the higher bits.
        return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
               uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3]));
    };
    width = word(16);
    height = word(20);
}

} // namespace

TEST(Install, EveryFileGoesWhereADebianGameHasIt) {
    const std::string& p = InstalledPrefix();
    EXPECT_TRUE(fs::is_regular_file(p + "games/bludiste"));
    for (const std::string& name : GameDataFiles())
        EXPECT_EQ(ReadFileBytes(p + "share/games/bludiste/" + name),
                  ReadFileBytes(std::string(BLUDISTE_GAME_DIR) + "/" + name)) << name;
    for (const char* page : {"share/man/man6/bludiste.6", "share/man/cs/man6/bludiste.6"})
        EXPECT_NE(ReadFileBytes(p + page).find(".TH BLUDISTE 6"), std::string::npos) << page;
    EXPECT_EQ(ReadFileBytes(p + "share/doc/bludiste/CTIMNE.TXT"),
              ReadFileBytes(std::string(BLUDISTE_SOURCE_DIR) + "/texts/readme.txt"));
    if (BLUDISTE_INSTALLS_LICENSE) {   // a Debian package has its copyright file instead
        EXPECT_NE(ReadFileBytes(p + "share/doc/bludiste/LICENSE").find("GNU GENERAL PUBLIC LICENSE"),
                  std::string::npos);
    }
    for (uint32_t side : {16u, 22u, 24u, 32u, 48u, 64u, 128u, 256u}) {
        std::string size = std::to_string(side) + "x" + std::to_string(side);
        uint32_t w, h;
        PngSize(p + "share/icons/hicolor/" + size + "/apps/" + AppId + ".png", w, h);
        EXPECT_EQ(w, side) << size;
        EXPECT_EQ(h, side) << size;
    }
}

TEST(Install, TheDesktopEntryIsValid) {
    if (Shell("command -v desktop-file-validate >/dev/null") != 0)
        GTEST_SKIP() << "desktop-file-validate is not installed (tools/install-deps.sh test)";
    std::string entry = InstalledPrefix() + "share/applications/" + AppId + ".desktop";
    std::string log = MakeScratchDir() + "log";
    EXPECT_EQ(Shell("desktop-file-validate '" + entry + "' >'" + log + "' 2>&1"), 0) << ReadFileBytes(log);
    std::string text = ReadFileBytes(entry);
    // The game by its installed path: a prefix such as ~/.local is on no PATH.
    const std::string exec = "\nExec=" + InstalledPrefix() + "games/bludiste\n";
    for (const std::string& line :
         {exec, "\nIcon=" + AppId + "\n", std::string("\nCategories=Game;ArcadeGame;\n")})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
}

// What GNOME Software and KDE Discover read: valid without a warning (pedantic hints too),
// launching the desktop entry of the same id, with the version of the build as its newest
// release and the Debian package's.
TEST(Install, TheSoftwareCentresMetadataIsValidAndAgrees) {
    if (Shell("command -v appstreamcli >/dev/null") != 0)
        GTEST_SKIP() << "appstreamcli is not installed (tools/install-deps.sh test)";
    std::string metainfo = InstalledPrefix() + "share/metainfo/" + AppId + ".metainfo.xml";
    std::string log = MakeScratchDir() + "log";
    EXPECT_EQ(
        Shell("appstreamcli validate --no-net --strict --pedantic '" + metainfo + "' >'" + log + "' 2>&1"), 0)
        << ReadFileBytes(log);
    EXPECT_EQ(ReadFileBytes(log).find("P: "), std::string::npos) << ReadFileBytes(log);
    std::string text = ReadFileBytes(metainfo);
    EXPECT_NE(text.find("<id>" + AppId + "</id>"), std::string::npos);
    EXPECT_NE(text.find("<launchable type=\"desktop-id\">" + AppId + ".desktop</launchable>"),
              std::string::npos);
    const std::string version = BLUDISTE_VERSION;
    size_t release = text.find("<release ");
    ASSERT_NE(release, std::string::npos);
    EXPECT_EQ(text.compare(release, 19 + version.size(), "<release version=\"" + version + "\""), 0)
        << "the newest release is the build's version " << version;
    std::string changelog = ReadFileBytes(std::string(BLUDISTE_SOURCE_DIR) + "/debian/changelog");
    EXPECT_EQ(changelog.compare(0, 11 + version.size(), "bludiste (" + version + ")"), 0)
        << "debian/changelog begins with the build's version " << version;
}

TEST(Install, TheInstalledGamePreparesThePlayersDirectoryAndKeepsHisScores) {
    const std::string game = InstalledPrefix() + "games/bludiste";
    const std::string home = MakeScratchDir(), work = MakeScratchDir();
    const std::string player = home + ".local/share/bludiste";
    auto play = [&](const std::string& out) {
        return Shell("env -u BLUDISTE_DIR -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME='" + home + "' '" +
                     BLUDISTE_SOURCE_DIR + "/tests/xvfb_play.sh' '" + game + "' '" + work + out + "'");
    };
    int first = play("first");
    if (first == Skipped) GTEST_SKIP() << "no virtual X server";
    ASSERT_EQ(first, 0) << ReadFileBytes(work + "first.stderr");
    for (const std::string& name : GameDataFiles())
        EXPECT_EQ(ReadFileBytes(player + "/" + name), ReadFileBytes(InstalledPrefix() + "share/games/bludiste/" + name))
            << name;
    EXPECT_NE(ReadFileBytes(work + "first.stdout").find("Bludiště"), std::string::npos) << "the exit banner";

    EnterScore(player, "BLUDISTE.BLD", 4321);
    const std::string played = ReadFileBytes(player + "/BLUDISTE.BLD");
    ASSERT_EQ(play("second"), 0) << ReadFileBytes(work + "second.stderr");
    EXPECT_EQ(ReadFileBytes(player + "/BLUDISTE.BLD"), played) << "the scores stay";
    EXPECT_FALSE(FileExists(player + "/BLUDIS01.BLD")) << "no new set came";
    EXPECT_EQ(ReadFileBytes(work + "second.stderr"), "");
}
