// Helpers for the stress tests: their short and long forms, stations (runner processes of
// their own network user), reading the usage log back, and a small file system that can be
// filled up and freed again.
#pragma once
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "base/strings.h"
#include "base/texts.h"
#include "network/usage_log.h"
#include "platform/headless/headless.h"
#include "tests/data_files_support.h"
#include "tests/game_support.h"
#include "tests/widgets_support.h"

// ---- short and long forms ----

// BLUDISTE_STRESS=long runs the long forms (HACKING.md); the suite runs the short ones.
inline bool StressLong() {
    const char* v = std::getenv("BLUDISTE_STRESS");
    return v && std::string(v) == "long";
}
inline int StressCount(int shortForm, int longForm) { return StressLong() ? longForm : shortForm; }

// The figures a stress test measured, on one line that the long runs are read for.
inline void Figures(const std::string& line) { std::printf("[figures] %s\n", line.c_str()); }

// ---- stations ----

inline std::string StationUser(int k) {
    char name[16];
    std::snprintf(name, sizeof name, "stanice%02d", k);
    return name;
}

// Station k: the runner on dir as network user StationUser(k) on a network drive, in the
// work directory work (made when missing); extra is added to the command line.
inline RunResult RunStation(const std::string& dir, const std::string& work, int k, const std::string& script,
                            const std::string& extra = "", int limitSeconds = 120) {
    char id[16];
    std::snprintf(id, sizeof id, "%08X", 0x100 + k);
    return RunLimited(dir, work, script, limitSeconds,
                      "--net-user " + StationUser(k) + " --net-id " + id + " --remote " + extra);
}

// Stations first to first + count - 1 at once, each in a work directory under workRoot;
// their results in that order.
inline std::vector<RunResult> RunStations(const std::string& dir, const std::string& workRoot, int first, int count,
                                          const std::string& script, const std::string& extra = "") {
    std::vector<RunResult> results(static_cast<size_t>(count));
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back([&, i] {
            std::string work = workRoot + "station" + std::to_string(first + i) + "/";
            results[size_t(i)] = RunStation(dir, work, first + i, script, extra);
        });
    for (std::thread& t : threads) t.join();
    return results;
}

// A station's whole run that writes nothing but the log: its start, then the window closed.
inline const std::string StartAndQuit = "quit\n";

// ---- the usage log read back ----

struct LogTally {
    bool whole = true;                  // a whole number of records
    int records = 0, bad = 0;           // records read, records that are not a station's
    std::map<std::string, int> starts, ends;
};

inline LogTally ReadLogTally(const std::string& path) {
    LogTally t;
    std::string log = ReadFileBytes(path);
    t.whole = log.size() % UsageLogRecordSize == 0;
    for (size_t at = 0; at + UsageLogRecordSize <= log.size(); at += UsageLogRecordSize) {
        UsageLogRecord r;
        std::memcpy(&r, log.data() + at, sizeof r);
        Scramble(UsageLogSeed, reinterpret_cast<uint8_t*>(&r), sizeof r);
        ++t.records;
        std::string user = FieldText(r.User, 47), date = FieldText(r.Date, 10), time = FieldText(r.Time, 8);
        bool stamped = date.size() == 10 && date[2] == '.' && date[5] == '.' && time.size() == 8 && time[2] == ':';
        if (!stamped || user.rfind("stanice", 0) != 0 || (r.Event != 1 && r.Event != 2)) {
            ++t.bad;
            continue;
        }
        (r.Event == 1 ? t.starts : t.ends)[user]++;
    }
    return t;
}

// How many of stations first to first + count - 1 have exactly one start and one end.
inline int StationsComplete(const LogTally& t, int first, int count) {
    int complete = 0;
    for (int k = first; k < first + count; ++k) {
        auto s = t.starts.find(StationUser(k)), e = t.ends.find(StationUser(k));
        complete += s != t.starts.end() && s->second == 1 && e != t.ends.end() && e->second == 1;
    }
    return complete;
}

// A station's process that saves in the program's own code, with graphics set up and every
// message box it opens answered with Enter (yes, or OK) when it waits for input.
inline void AnswerEveryBoxYes() {
    StartScreen(false);
    HeadlessSetIdleHook([] {
        // Asking whether a key waits is a poll of its own, which comes back here.
        static bool asking = false;
        if (asking) return;
        asking = true;
        if (!KeyWaiting()) HeadlessPushKey(0x1C0D);
        asking = false;
    });
}

// A worker process on a slow share (every file call waits delayUs first): body, then the
// process ends. Its id.
inline pid_t ForkWorker(uint32_t delayUs, const std::function<void()>& body) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        HeadlessSetFileDelay(delayUs);
        body();
        _exit(0);
    }
    return pid;
}

// ---- levels saved over and over ----

// Level save i, which goes into slot 1 + i mod 3 of a set, with i in its last tile's last
// two bytes (-1 to -3: the levels the set started with).
inline LevelRecord NumberedLevel(int i) {
    LevelRecord level = ShortLevel(i % 2 ? "#Po.o" : "#P..o", DirLeft);
    level.Tiles[6][286] = uint8_t(i);
    level.Tiles[6][287] = uint8_t(i >> 8);
    return level;
}

// What is wrong with a set of three such levels after saves up to upTo: a header that does
// not read, or a level that is neither the old one of its slot nor a saved one; "" if
// nothing.
inline std::string NumberedLevelsProblem(const std::string& path, int upTo) {
    std::string bytes = ReadFileBytes(path);
    if (bytes.size() != 4u * LevelRecordSize || !HasLevelSetSignature(ReadHeader(path))) return "the header does not read";
    for (int k = 1; k <= 3; ++k) {
        LevelRecord stored;
        std::memcpy(&stored, bytes.data() + k * LevelRecordSize, sizeof stored);
        int i = int16_t(stored.Tiles[6][286] | stored.Tiles[6][287] << 8);
        LevelRecord expected = NumberedLevel(i);
        bool known = i == -k || (i >= 0 && i <= upTo && 1 + i % 3 == k);
        if (!known || std::memcmp(&stored, &expected, sizeof stored) != 0)
            return "level " + std::to_string(k) + " is neither old nor new";
    }
    return "";
}

// ---- a small file system ----

// Where the files of a test go, and how it fills up: a tmpfs of its own, mounted in a mount
// namespace of the child process that runs the test (possible as root where mounts are
// allowed), or else a plain directory on which a file-size limit of the process (inherited
// by the stations it starts) stands in for the full disk.
struct SmallDisk {
    std::string dir;
    bool fileSystem = false;
    uint64_t bytes = 0;
};

// Runs body in a child process on a small disk of about bytes; the child's exit status.
inline int OnSmallDisk(uint64_t bytes, const std::function<int(SmallDisk&)>& body) {
    SmallDisk disk;
    disk.dir = MakeScratchDir();
    disk.bytes = bytes;
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        std::string size = "size=" + std::to_string(bytes);
        disk.fileSystem = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                          mount("tmpfs", disk.dir.c_str(), "tmpfs", 0, size.c_str()) == 0;
        _exit(body(disk));
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The disk is full: nothing more fits (a tmpfs: a filler file takes every free byte; the
// stand-in: no file may grow past the size growing has now, plus room bytes).
inline void FillDisk(const SmallDisk& disk, const std::string& growing, uint64_t room = 40) {
    if (disk.fileSystem) {
        FILE* f = std::fopen((disk.dir + "filler").c_str(), "wb");
        if (!f) return;
        static const char block[4096] = {};
        while (std::fwrite(block, 1, sizeof block, f) == sizeof block) {}
        while (std::fwrite(block, 1, 1, f) == 1) {}
        std::fclose(f);
        return;
    }
    std::error_code ec;
    uint64_t size = std::filesystem::exists(growing, ec) ? std::filesystem::file_size(growing, ec) : 0;
    rlimit r{rlim_t(size + room), RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &r);
}

inline void FreeDisk(const SmallDisk& disk) {
    if (disk.fileSystem) {
        std::filesystem::remove(disk.dir + "filler");
        return;
    }
    rlimit r{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &r);
}

inline std::string DiskKind(const SmallDisk& disk) {
    return disk.fileSystem ? "a tmpfs of " + std::to_string(disk.bytes / 1024) + " KiB"
                           : "a file-size limit (no mount allowed here)";
}

