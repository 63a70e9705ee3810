// Replaying a recorded game: the game of three test levels, recorded by the real game
// (tools/record-test-game.sh), gives the runner the same screenshots and the same level
// set byte for byte; a replay on other files, or of a recording altered, is found to go
// its own way; a recording that cannot be read, or a command line that mixes a recording
// with a script's options, is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr int Ended = 0, Failed = 1, BadInput = 2;
const std::string Recorded = std::string(BLUDISTE_SOURCE_DIR) + "/tests/recordings/";

// The directory the recorded game started from: the build's data files with the set of
// the three test levels as the default set.
std::string StartingDirectory() {
    std::string dir = MakeGameDirCopy();
    fs::copy_file(std::string(BLUDISTE_TEST_SETS) + "/THREE.BLD", dir + "BLUDISTE.BLD",
                  fs::copy_options::overwrite_existing);
    return dir;
}

std::string Recording() { return ReadFileBytes(Recorded + "three-levels.rec"); }

// The recording with the first `from` in it replaced by `to`.
std::string Altered(const std::string& text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at == std::string::npos) return text;
    return text.substr(0, at) + to + text.substr(at + from.size());
}

} // namespace

TEST(Replay, TheRecordedGameOfThreeLevelsLeavesTheSameShotsAndFilesByteForByte) {
    std::string dir = StartingDirectory();
    RunResult run = RunReplay(dir, Recording());
    ASSERT_EQ(run.status, Ended) << run.log;
    size_t shots = 0;
    for (auto& entry : fs::directory_iterator(Recorded + "three-levels")) {
        std::string name = entry.path().filename().string();
        bool shot = entry.path().extension() == ".png";
        shots += shot;
        EXPECT_EQ(ReadFileBytes(shot ? run.out + name : dir + name), ReadFileBytes(entry.path().string()))
            << name;
    }
    EXPECT_EQ(shots, 6u);
    size_t written = 0;
    for (auto& entry : fs::directory_iterator(run.out)) written += entry.path().extension() == ".png";
    EXPECT_EQ(written, shots) << "no shot the game did not take";
}

// The first screenshot's line as " POLLS shot", and the same with one poll more.
std::pair<std::string, std::string> FirstShotPolls(const std::string& recording) {
    size_t shot = recording.find(" shot ");
    size_t start = recording.rfind(' ', shot == std::string::npos ? 0 : shot - 1);
    if (shot == std::string::npos || start == std::string::npos) return {"", ""};
    long polls = std::stol(recording.substr(start + 1, shot - start - 1));
    // Built piece by piece: g++ 12 misreads " " + string as overlapping.
    std::string at(" "), later(" ");
    at += std::to_string(polls) + " shot";
    later += std::to_string(polls + 1) + " shot";
    return {at, later};
}

TEST(Replay, AGameThatGoesItsOwnWayFailsTheReplay) {
    const std::string recording = Recording();
    const auto [shotAt, shotLater] = FirstShotPolls(recording);
    struct Case {
        const char* what;
        bool shippedSet;          // started from the shipped level set instead
        std::string from, to;     // an alteration of the recording
    } cases[] = {
        {"other files at the start", true, "", ""},
        {"an input after other polls", false, shotAt, shotLater},
        {"the end elsewhere", false, "\nend ", "\nend 1"},
        {"a key the game never had", false, "key 50E0", "key 4BE0"},
    };
    for (const Case& c : cases) {
        std::string dir = c.shippedSet ? MakeGameDirCopy() : StartingDirectory();
        RunResult run = RunReplay(dir, c.from.empty() ? recording : Altered(recording, c.from, c.to));
        EXPECT_EQ(run.status, Failed) << c.what << ": " << run.log;
        EXPECT_NE(run.log.find("went its own way"), std::string::npos) << c.what << ": " << run.log;
    }
}

TEST(Replay, WhatCannotBeReplayedIsRefused) {
    const std::string head = "recording 1\nclock 2026-01-01 12:00:00\nmouse yes\nnetwork none\n";
    struct Case { const char* what; std::string text, extra, says; } cases[] = {
        {"not a recording", "wait 100\n", "", "line 1"},
        {"a shot outside the out directory", head + "100 0 shot ../x.png\nend 200 0\n", "", "line 5"},
        {"a key of three digits", head + "100 0 key 1C0\nend 200 0\n", "", "line 5"},
        {"a pointer off the screen", head + "100 0 move 640 10\nend 200 0\n", "", "line 5"},
        {"time running back", head + "200 3 key 1C0D\n100 4 key 1C0D\nend 300 4\n", "", "line 6"},
        {"polls running back", head + "100 3 key 1C0D\n200 2 key 1C0D\nend 300 4\n", "", "line 6"},
        {"a clock DOS cannot hold", "recording 1\nclock 1979-12-31 23:59:59\nend 1 0\n", "", "line 2"},
        {"no end", head + "100 0 key 1C0D\n", "", "no end line"},
        {"input after the end", head + "end 100 0\n100 0 close\n", "", "line 6"},
        {"and a clock", head + "end 100 0\n", "--clock '2026-01-02 10:00:00'", "from the recording"},
        {"and no mouse", head + "end 100 0\n", "--no-mouse", "from the recording"},
        {"and a script", head + "end 100 0\n", "--script /dev/null", "not both"},
    };
    for (const Case& c : cases) {
        RunResult run = RunReplay(MakeGameDirCopy(), c.text, c.extra);
        EXPECT_EQ(run.status, BadInput) << c.what << ": " << run.log;
        EXPECT_NE(run.log.find(c.says), std::string::npos) << c.what << ": " << run.log;
    }
}
