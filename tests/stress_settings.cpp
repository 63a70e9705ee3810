// Two stations saving the settings at the same moment, over and over, while a third one
// keeps reading the file: never an empty, short or mixed file, never a save reported
// failed that was written, never one reported written that was not.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>

#include <atomic>
#include <string>

#include "base/program_values.h"
#include "base/settings.h"
#include "platform/headless/headless.h"
#include "tests/stress_support.h"

namespace {

// Save i of station s: six bytes from which both can be read back, and checked.
void SettingsFor(int s, int i, uint8_t* b) {
    b[0] = uint8_t(0xA0 + s);
    b[1] = uint8_t(i & 0xFF);
    b[2] = uint8_t(i >> 8);
    b[3] = 0x5A;
    b[4] = uint8_t(0xC3 ^ s);
    b[5] = uint8_t(i * 7);
}

// The station and save that wrote these bytes; false for anything else.
bool Decode(const std::string& bytes, int& s, int& i) {
    if (bytes.size() != 6) return false;
    const uint8_t* b = reinterpret_cast<const uint8_t*>(bytes.data());
    s = b[0] - 0xA0;
    i = b[1] | b[2] << 8;
    uint8_t expected[6];
    SettingsFor(s, i, expected);
    return (s == 0 || s == 1) && std::memcmp(b, expected, 6) == 0;
}

std::string ReadNow(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return std::string();
    char buffer[64];
    ssize_t n = read(fd, buffer, sizeof buffer);
    close(fd);
    return n > 0 ? std::string(buffer, size_t(n)) : std::string();
}

constexpr int MaxSaves = 4096;
// Shared between the stations and the reader: each save's outcome, 1 written, 2 failed.
struct Outcomes {
    std::atomic<uint8_t> result[2][MaxSaves];
    std::atomic<int> readBackBad[2];
    std::atomic<int> running;
};

} // namespace

TEST(StressSettings, TwoStationsSaveAtOnce) {
    const int saves = StressCount(150, 1000);
    DescrambleTexts();
    ProgramDir = MakeScratchDir();
    const std::string path = ProgramDir + "NASTAV.CFG";
    uint8_t first[6];
    SettingsFor(0, 0, first);
    WriteFileBytes(path, std::string(reinterpret_cast<char*>(first), 6));

    void* shared = mmap(nullptr, sizeof(Outcomes), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    Outcomes& out = *new (shared) Outcomes();
    out.running = 2;
    pid_t stations[2];
    for (int s = 0; s < 2; ++s) {
        stations[s] = fork();
        if (stations[s] == 0) {
            HeadlessSetFileDelay(100);   // a slow share
            for (int i = 1; i <= saves; ++i) {
                SettingsFor(s, i, SettingsBytes());
                bool ok = WriteSettings();
                out.result[s][i] = ok ? 1 : 2;
                int rs, ri;
                if (ok && !Decode(ReadNow(path), rs, ri)) out.readBackBad[s]++;
            }
            out.running--;
            _exit(0);
        }
    }
    // The third station reads all the while: every file it sees is one whole save that its
    // station reported written (or is still writing), and each station's saves follow one
    // another in order.
    int reads = 0, emptyOrShort = 0, mixed = 0, reportedFailed = 0, backwards = 0;
    int last[2] = {0, 0};
    while (out.running > 0) {
        std::string bytes = ReadNow(path);
        ++reads;
        int s, i;
        if (bytes.size() != 6) { ++emptyOrShort; continue; }
        if (!Decode(bytes, s, i)) { ++mixed; continue; }
        if (out.result[s][i] == 2) ++reportedFailed;
        if (i < last[s]) ++backwards;
        last[s] = i;
    }
    for (pid_t pid : stations) waitpid(pid, nullptr, 0);
    int failed = 0;
    for (int s = 0; s < 2; ++s)
        for (int i = 1; i <= saves; ++i) failed += out.result[s][i] != 1;
    int s, i;
    bool finalWhole = Decode(ReadFileBytes(path), s, i) && i == saves;
    int leftovers = int(std::distance(std::filesystem::directory_iterator(ProgramDir), std::filesystem::directory_iterator())) - 1;
    EXPECT_EQ(failed, 0) << "saves reported failed";
    EXPECT_EQ(out.readBackBad[0] + out.readBackBad[1], 0) << "saves reported written that were not";
    EXPECT_EQ(emptyOrShort, 0);
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(reportedFailed, 0) << "files seen that were reported failed";
    EXPECT_EQ(backwards, 0);
    EXPECT_TRUE(finalWhole) << "the last save of one of them stays";
    EXPECT_EQ(leftovers, 0);
    Figures("settings saved by 2 stations " + std::to_string(saves) + " times each at once: " +
            std::to_string(2 * saves - failed) + " reported written, " + std::to_string(failed) + " reported failed; " +
            std::to_string(reads) + " reads beside them: " + std::to_string(emptyOrShort) + " empty or short, " +
            std::to_string(mixed) + " mixed, " + std::to_string(reportedFailed) + " of a save reported failed, " +
            std::to_string(backwards) + " out of order; " +
            std::to_string(out.readBackBad[0] + out.readBackBad[1]) + " saves reported written not found");
    munmap(shared, sizeof(Outcomes));
}
