// No station holds the others: a supervisor's station left at the level dialog's question
// and a read lock that another user keeps on the usage log do not stop a third station
// from starting and playing; an open that meets another station's lock gives up after
// its bounded wait.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "base/data_files.h"
#include "base/game_state.h"
#include "base/program_values.h"
#include "platform/headless/headless.h"
#include "platform/pc/dos.h"
#include "records/level_dialog.h"
#include "tests/level_dialog_support.h"
#include "tests/network_shared_support.h"

namespace {

// A child process that holds what its body holds until it is killed; the body writes one
// byte to its pipe once it holds it.
struct Holder {
    pid_t pid = -1;
    bool ready = false;
};

Holder Hold(const std::function<void(int)>& body) {
    int ends[2];
    Holder holder;
    if (pipe(ends) != 0) return holder;
    std::fflush(nullptr);
    holder.pid = fork();
    if (holder.pid == 0) {
        close(ends[0]);
        body(ends[1]);
        for (;;) pause();
    }
    close(ends[1]);
    char byte = 0;
    holder.ready = read(ends[0], &byte, 1) == 1;
    close(ends[0]);
    return holder;
}

// A lock of type on the whole of path, held by a process of user (0: this one's).
Holder HoldLock(const std::string& path, short type, uid_t user = 0) {
    return Hold([&](int ready) {
        if (user != 0 && (setgid(SharedGroup) != 0 || setuid(user) != 0)) _exit(1);
        int fd = open(path.c_str(), type == F_RDLCK ? O_RDONLY : O_RDWR);
        struct flock fl {};
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        if (fd < 0 || fcntl(fd, F_SETLK, &fl) != 0 || write(ready, "l", 1) != 1) _exit(1);
    });
}

void Release(Holder& holder) {
    if (holder.pid <= 0) return;
    kill(holder.pid, SIGKILL);
    waitpid(holder.pid, nullptr, 0);
    holder.pid = -1;
}

// Whether another process holds a lock on path that a writer would meet.
bool HeldByAnother(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    bool held = fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    close(fd);
    return held;
}

// The third station: past the title screens (every wait for a held file is counted on its
// own clock), a game of the default set started, a shot in play, the menu again.
RunResult ThirdStation(const std::string& dir, double& seconds) {
    const std::string script = "wait 12000\nkey Space\nwait 2000\nkey Space\nwait 8000\nshot menu\n"
                               "key s\nwait 12000\nshot play\nkey Escape\nwait 2500\nquit\n";
    auto start = std::chrono::steady_clock::now();
    RunResult run = RunLimited(dir, MakeScratchDir(), script, 60, "--remote --net-user c --net-id 00000444");
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

// The log could not be had: both records (start and end) are said on the standard error.
size_t LostRecordsSaid(const RunResult& run) {
    size_t said = 0;
    for (size_t at = run.log.find("PROVOZ.LOG"); at != std::string::npos;
         at = run.log.find("PROVOZ.LOG", at + 1))
        ++said;
    return said;
}

}   // namespace

TEST(HeldFiles, AThirdStationStartsAndPlaysPastAHeldLogAndAHeldQuestion) {
    std::string base = MakeScratchDir();
    std::string dir = CanBecomeOtherUsers() ? MakeSharedGameDir(base) : MakeGameDirCopy();
    WriteFileBytes(dir + "PROVOZ.LOG", "");
    chmod((dir + "PROVOZ.LOG").c_str(), 0664);

    // Another user keeps a read lock on the usage log.
    Holder reader = HoldLock(dir + "PROVOZ.LOG", F_RDLCK, CanBecomeOtherUsers() ? UserB : 0);
    ASSERT_TRUE(reader.ready);
    double logOnly = 0, both = 0;
    RunResult first = ThirdStation(dir, logOnly);
    ASSERT_EQ(first.status, 3) << "the station ran to the end of its script\n" << first.log;
    EXPECT_EQ(LostRecordsSaid(first), 2u) << first.log;
    EXPECT_EQ(FieldNumber(ReadShotIndices(first, "play"), LevelFieldX, StatusFieldY, 3), 1)
        << "level 1 in play";

    // Besides, the supervisor saves a level over level 1 of the shared set and leaves the
    // question open: nobody answers it.
    Holder question = Hold([&](int ready) {
        StartDialogTest();
        ProgramDir = dir;
        HeadlessSetProgramPath(dir + "bludiste");
        LevelSetName = "BLUDISTE.BLD";
        OnNetworkDrive = IsSupervisor = true;
        CurrentLevelRecord = DistinctLevel(9);
        GameState.CurrentLevel = 1;
        InputTimeline t;
        t.At(1000, [] { HeadlessPushKey(WordEnter); });
        t.At(3000, [ready] {
            if (write(ready, "q", 1) != 1) _exit(1);
        });
        t.Install();
        LevelFileDialog(SaveLevel);
        _exit(0);
    });
    ASSERT_TRUE(question.ready);
    const bool setHeld = HeldByAnother(dir + "BLUDISTE.BLD");
    RunResult third = ThirdStation(dir, both);
    Release(reader);
    Release(question);

    ASSERT_EQ(third.status, 3) << "the station ran to the end of its script\n" << third.log;
    EXPECT_EQ(LostRecordsSaid(third), 2u) << third.log;
    if (setHeld) {
        // The set itself cannot be had while the question holds it: the menu says so.
        EXPECT_TRUE(MessageBoxShows(ReadShotIndices(third, "menu"), DlgLevelUnreadable));
    } else {
        EXPECT_EQ(FieldNumber(ReadShotIndices(third, "play"), LevelFieldX, StatusFieldY, 3), 1)
            << "level 1 in play";
    }
    std::printf(
        "[figures] a third station past a held log: %.1f s of real time to its end; past the log and a held "
        "%s: %.1f s\n",
        logOnly, setHeld ? "level set (the question holds its lock)" : "question (no lock held)", both);
}

// An open that meets another station's lock waits SharingWaitMs on the program's clock, then
// fails with 162 as its callers expect; the file opens at once when it is let go.
TEST(HeldFiles, AnOpenGivesUpAfterItsBoundedWait) {
    std::string dir = MakeScratchDir();
    WriteFileBytes(dir + "DRZENY.DAT", "x");
    Holder writer = HoldLock(dir + "DRZENY.DAT", F_WRLCK);
    ASSERT_TRUE(writer.ready);
    ProgramDir = dir;
    HeadlessSetProgramPath(dir + "bludiste");
    const uint64_t before = HeadlessNowUs();
    EXPECT_EQ(OpenRetrying("DRZENY.DAT", 0), -1);
    EXPECT_EQ(DosLastError(), DosErrorSharing);
    const uint64_t waited = (HeadlessNowUs() - before) / 1000;
    EXPECT_GE(waited, SharingWaitMs);
    EXPECT_LT(waited, SharingWaitMs + 100);
    // The usage log's open, writing at the end.
    EXPECT_EQ(OpenCreatingNew("DRZENY.DAT", DosModeAppend), -1);
    EXPECT_EQ(DosLastError(), DosErrorSharing);
    Release(writer);
    int handle = OpenRetrying("DRZENY.DAT", 2);
    EXPECT_GE(handle, 0) << "let go, it opens at once";
    DosClose(handle);
}
