// DOS files on the host: sharing between processes, a process's own nested opens,
// case-blind and code-page names, errors, files that are no regular files, new and
// temporary files, 64-bit positions, renames, finding files, and function 09h output.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/headless/headless.h"
#include "platform/pc/dos.h"
#include "platform/pc/observe.h"
#include "platform/pc/vga.h"
#include "tests/test_support.h"

namespace {

// Another station: a child process that opens the file in a mode (3 = create) and holds
// it until told to close, reporting each step through pipes.
struct Station {
    // Above zero only while a child still waits to be released; Release sets it back to -1, and
    // the destructor goes by it.
    pid_t pid = -1;
    int toChild = -1, fromChild = -1;

    // Returns once the child has reported, so on true the hold is already in place. On false the
    // child may still be waiting for its command, so it has to be released all the same; the
    // destructor sees to that.
    bool Start(const std::string& path, int mode) {
        int down[2], up[2];
        if (pipe(down) != 0 || pipe(up) != 0) return false;
        pid = fork();
        if (pid == 0) {
            // Each side closes the pipe ends it does not use. Were the child to keep down[1], its
            // own copy would hold the pipe open, and it would wait forever for a command after the
            // parent had died.
            close(down[1]);
            close(up[0]);
            int h = mode == 3 ? DosCreate(path) : DosOpen(path, uint8_t(mode));
            char ok = h >= 0 ? 'y' : 'n';
            if (write(up[1], &ok, 1) != 1) _exit(1);
            char cmd;
            if (read(down[0], &cmd, 1) != 1) _exit(1);
            // The close comes before the second report, so that the file is already free when the
            // parent reads that byte.
            if (h >= 0) DosClose(h);
            if (write(up[1], &ok, 1) != 1) _exit(1);
            // Leaves by _exit, so the copies of the parent's buffers and exit handlers do not run
            // a second time in the child.
            _exit(0);
        }
        // Without these two closes a child that died early would leave the read below waiting,
        // since the parent itself would still hold a writing end.
        close(down[0]);
        close(up[1]);
        toChild = down[1];
        fromChild = up[0];
        char ok = 0;
        return read(fromChild, &ok, 1) == 1 && ok == 'y';
    }
    // One byte each way: the child takes the arrival of a byte as the order, whatever its value,
    // and answers after closing the file. Only then is the child reaped and the parent's pipe ends
    // closed.
    void Release() {
        char cmd = 'c', done;
        if (write(toChild, &cmd, 1) != 1 || read(fromChild, &done, 1) != 1) ADD_FAILURE() << "station lost";
        int status;
        waitpid(pid, &status, 0);
        close(toChild);
        close(fromChild);
        pid = -1;
    }
    // Covers the ways out that skip Release: a failed ASSERT, or the continue of a case where two
    // readers share.
    ~Station() {
        if (pid > 0) Release();
    }
};

// Whether another process can open the file in mode now (one try).
bool OtherCanOpen(const std::string& path, int mode) {
    pid_t pid = fork();
    if (pid == 0) {
        int h = DosOpen(path, uint8_t(mode));
        // The exit code carries the result: 0 opened, 2 refused by sharing, 1 another error. The
        // handle needs no close, as the end of the process gives it up.
        _exit(h >= 0 ? 0 : DosLastError() == DosErrorSharing ? 2 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Code 1 or a death by signal fails the test here, so a plain false tells the callers that
    // sharing refused the open.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 1) << "unexpected error";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string MakeFile(const std::string& name, const std::string& bytes) {
    std::string path = MakeScratchDir() + name;
    WriteFileBytes(path, bytes);
    return path;
}

} // namespace

TEST(DosSharing, WriterExcludesOthersUntilClosed) {
    // Modes 0, 1 and 2 read, write and do both; 3 is the station's create. Two readers are the one
    // pair that shares: {0, 2} is refused as much as {2, 0}, because a writer may not join a
    // reader either.
    struct Case { int holder; int asked; bool shared; } cases[] = {
        {2, 0, false}, {2, 2, false}, {1, 0, false}, {0, 2, false}, {0, 1, false}, {3, 0, false},
        {0, 0, true},
    };
    for (const Case& c : cases) {
        std::string path = MakeFile("SDILENY.DAT", "obsah");
        Station other;
        ASSERT_TRUE(other.Start(path, c.holder));
        int h = DosOpen(path, uint8_t(c.asked));
        if (c.shared) {
            EXPECT_GE(h, 0) << "readers never wait";
            if (h >= 0) DosClose(h);
            continue;
        }
        EXPECT_EQ(h, -1) << c.holder << " held, " << c.asked << " asked";
        EXPECT_EQ(DosLastError(), DosErrorSharing);
        other.Release();
        // The retry of a locked open succeeds once the holder has gone.
        int tries = 0;
        while ((h = DosOpen(path, uint8_t(c.asked))) < 0 && DosLastError() == DosErrorSharing && tries < 100) ++tries;
        // The loop above gives up after 100 refusals and stops at once on an error other than
        // sharing, so a lock that is never freed ends in a failure here and not in a hang.
        EXPECT_GE(h, 0);
        if (h >= 0) {
            EXPECT_TRUE(DosClose(h));
        }
    }
}

TEST(DosSharing, CreateWaitsForTheLockBeforeEmptying) {
    std::string path = MakeFile("SKORE.BLD", "tabulka");
    Station other;
    // A mere reader is enough to keep the create out.
    ASSERT_TRUE(other.Start(path, 0));
    EXPECT_EQ(DosCreate(path), -1);
    EXPECT_EQ(DosLastError(), DosErrorSharing);
    other.Release();
    // The refused create must leave the contents alone. Had it emptied the file on opening and
    // looked at the lock only afterwards, the table would be gone although the call failed.
    EXPECT_EQ(ReadFileBytes(path), "tabulka");
}

TEST(DosSharing, OwnNestedOpensNeverConflict) {
    // outer and inner modes (3 = create); after the inner one closes, the outer one's
    // hold on the file is what other processes see.
    struct Case { int outer, inner; } cases[] = {
        {2, 0}, {0, 2}, {1, 0}, {0, 1}, {2, 2}, {0, 0}, {3, 0}, {0, 3},
    };
    for (const Case& c : cases) {
        std::string path = MakeFile("VNORENY.DAT", "data");
        auto open = [&](int mode) { return mode == 3 ? DosCreate(path) : DosOpen(path, uint8_t(mode)); };
        int outer = open(c.outer);
        ASSERT_GE(outer, 0);
        int inner = open(c.inner);
        ASSERT_GE(inner, 0) << c.outer << " then " << c.inner;
        // While both are open the stronger mode counts: for {0, 2} another reader is refused until
        // the inner writer closes, then let in. For {2, 0} it stays refused, since closing the
        // inner reader must not drop the outer writer's hold.
        bool anyWriter = c.outer != 0 || c.inner != 0;
        EXPECT_EQ(OtherCanOpen(path, 0), !anyWriter) << c.outer << " then " << c.inner;
        EXPECT_TRUE(DosClose(inner));
        EXPECT_EQ(OtherCanOpen(path, 0), c.outer == 0) << c.outer << " then " << c.inner;
        // The outer open holds at least a read, which is enough to keep a writer out in each case.
        EXPECT_FALSE(OtherCanOpen(path, 2));
        EXPECT_TRUE(DosClose(outer));
        EXPECT_TRUE(OtherCanOpen(path, 2));
    }
}

TEST(DosSharing, FailedUpgradeKeepsTheReadHold) {
    std::string path = MakeFile("CTENI.DAT", "x");
    int mine = DosOpen(path, 0);
    ASSERT_GE(mine, 0);
    Station other;
    ASSERT_TRUE(other.Start(path, 0));
    // A retrying caller asks again and again; the attempts must not use up descriptors.
    auto descriptors = [] {
        // Counts the entries of /proc/self/fd. The listing has a descriptor of its own open each
        // time, so that one cancels out in the difference.
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator());
    };
    auto before = descriptors();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(DosOpen(path, 2), -1);
        EXPECT_EQ(DosLastError(), DosErrorSharing);
    }
    // Twenty refused opens may leave one descriptor more at most; a leak on each attempt would
    // show as twenty.
    EXPECT_LE(descriptors() - before, 1);
    other.Release();
    // The station is gone, so only this process's first open can refuse the writer: the failed
    // upgrades must not have dropped that hold.
    EXPECT_FALSE(OtherCanOpen(path, 2)) << "the read open still holds the file";
    char b = 0;
    EXPECT_EQ(DosRead(mine, &b, 1), 1);
    EXPECT_EQ(b, 'x');
    // Once the other reader has gone, the upgrade succeeds and writes.
    int writer = DosOpen(path, 2);
    ASSERT_GE(writer, 0);
    EXPECT_EQ(DosWrite(writer, "y", 1), 1);
    EXPECT_TRUE(DosClose(writer));
    // Closing the writer has to step the hold back to reading, neither keeping the write hold nor
    // losing the read one.
    EXPECT_TRUE(OtherCanOpen(path, 0)) << "only the read open is left";
    DosClose(mine);
    EXPECT_EQ(ReadFileBytes(path), "y");
    EXPECT_TRUE(OtherCanOpen(path, 2));
}

TEST(DosFiles, HandlesKeepTheirOwnPositions) {
    std::string path = MakeFile("POZICE.DAT", "abcdef");
    int a = DosOpen(path, 0), b = DosOpen(path, 2);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    char x[3] = {};
    EXPECT_EQ(DosRead(a, x, 2), 2);
    EXPECT_TRUE(DosSeek(b, 4));
    EXPECT_EQ(DosWrite(b, "XY", 2), 2);
    // The first handle goes on from 2 and gets "cd", although the other one has moved to 4 and
    // written up to 6. With a shared position this read would find the end of the file.
    EXPECT_EQ(DosRead(a, x, 2), 2);
    EXPECT_EQ(std::string(x, 2), "cd");
    // Writing two bytes at 4 replaces "ef" and ends at 6, so the size stays as it was.
    EXPECT_EQ(DosFileSize(a), 6);
    EXPECT_TRUE(DosClose(b));
    EXPECT_TRUE(DosClose(a));
    EXPECT_EQ(ReadFileBytes(path), "abcdXY");
}

TEST(DosFiles, NamesMatchWithoutRegardToCase) {
    // The name on the disk (UTF-8) and the name the program asks for (code page).
    struct Case { std::string onDisk, asked; } cases[] = {
        {"Bludiste.BLD", "BLUDISTE.BLD"},
        {"nastav.cfg", "NASTAV.CFG"},
        {"ŘEKA.BLD", "\xa9" "eka.bld"},            // ř asked for Ř
        {"žluťoučký.txt", "\x92LU\x86OU\x80K\x9d.TXT"},   // ŽLUŤOUČKÝ
        {"čtení.txt", "\x87ten\xa1.txt"},          // exactly as spelled
    };
    // Folding only the ASCII letters would not do: the third and fourth names differ from the disk
    // in accented letters too, so the code-page bytes must be both matched to UTF-8 and compared
    // without case.
    for (const Case& c : cases) {
        std::string dir = MakeScratchDir();
        WriteFileBytes(dir + c.onDisk, "ok");
        int h = DosOpen(dir + c.asked, 0);
        ASSERT_GE(h, 0) << c.onDisk;
        char b[2];
        EXPECT_EQ(DosRead(h, b, 2), 2);
        DosClose(h);
    }
    // A new file gets the code page's letters in UTF-8.
    std::string dir = MakeScratchDir();
    // The literal is split because a hex escape takes in every hex digit that follows, and the E
    // of EKA is one.
    int h = DosCreate(dir + "\x9e" "EKA.BLD");
    ASSERT_GE(h, 0);
    DosClose(h);
    EXPECT_TRUE(FileExists(dir + "ŘEKA.BLD"));
}

TEST(DosFiles, ErrorsAreDosCodes) {
    std::string dir = MakeScratchDir();
    EXPECT_EQ(DosOpen(dir + "CHYBI.DAT", 0), -1);
    EXPECT_EQ(DosLastError(), DosErrorFileNotFound);
    // A missing directory on the way gives the same code as a missing file, so callers cannot tell
    // the two apart by it.
    EXPECT_EQ(DosOpen(dir + "NENI/SOUBOR.DAT", 0), -1);
    EXPECT_EQ(DosLastError(), DosErrorFileNotFound);
    EXPECT_FALSE(DosDelete(dir + "CHYBI.DAT"));
    EXPECT_EQ(DosLastError(), DosErrorFileNotFound);
    EXPECT_EQ(DosOpen(dir, 0), -1) << "a directory is no file";
    EXPECT_EQ(DosLastError(), DosErrorAccessDenied);
    // Root passes the permission check and would open the read-only file, so this case has a
    // meaning only for other users.
    if (geteuid() != 0) {
        WriteFileBytes(dir + "CIST.DAT", "x");
        chmod((dir + "CIST.DAT").c_str(), 0444);
        EXPECT_EQ(DosOpen(dir + "CIST.DAT", 2), -1);
        EXPECT_EQ(DosLastError(), DosErrorAccessDenied);
    }
    // A full disk: the write comes back short.
    std::string full = MakeFile("PLNY.DAT", "");
    int status = RunWithFileSizeLimit(2, [&] {
        int h = DosOpen(full, 1);
        if (h < 0) return 1;
        // With a limit of 2 bytes the write of 4 returns 2, and the error is set although the
        // count is positive. A caller must compare the count with what it asked for. The codes 1
        // and 2 tell which step failed.
        if (DosWrite(h, "abcd", 4) != 2 || DosLastError() != DosErrorDiskFull) return 2;
        DosClose(h);
        return 0;
    });
    EXPECT_EQ(status, 0);
    // An unknown handle is an error even when nothing is to be read.
    EXPECT_EQ(DosRead(12345, nullptr, 0), -1);
}

TEST(DosFiles, OnlyRegularFilesOpenAndNothingWaits) {
    // A pipe nobody writes into (an open for reading would wait for a writer, one for
    // writing for a reader), devices, a directory, and links to them: each is refused at
    // once as a file that cannot be opened. The work runs in a child with an alarm, so a
    // blocking open fails the test instead of hanging it.
    std::string dir = MakeScratchDir();
    ASSERT_EQ(mkfifo((dir + "ROURA.BLD").c_str(), 0666), 0);
    std::filesystem::create_directory(dir + "ADRESAR.CFG");
    std::filesystem::create_symlink(dir + "ROURA.BLD", dir + "ODKAZ.BLD");
    std::filesystem::create_symlink("/dev/zero", dir + "NULY.OBR");
    const std::string paths[] = {dir + "ROURA.BLD", dir + "ODKAZ.BLD", dir + "NULY.OBR", "/dev/null",
                                 dir + "ADRESAR.CFG"};
    GiveToOrdinaryUser(dir);
    int status = RunAsOrdinaryUser([&] {
        // One alarm covers all 25 opens, five paths in five modes. SIGALRM kills the process by
        // default, so a blocked open ends the child without a normal exit status.
        alarm(20);
        int bad = 0;
        for (const std::string& path : paths) {
            // Modes 0 to 2, then a create and a create-new (which finds the name taken).
            for (int mode = 0; mode < 5; ++mode) {
                int h = mode < 3 ? DosOpen(path, uint8_t(mode)) : mode == 3 ? DosCreate(path) : DosCreateNew(path);
                // A create-new fails because the name is taken, whatever kind of file has it; the
                // other four modes get as far as the kind and are denied.
                uint16_t expected = mode == 4 ? DosErrorFileExists : DosErrorAccessDenied;
                if (h >= 0 || DosLastError() != expected) ++bad;
                if (h >= 0) DosClose(h);
            }
        }
        return bad;
    });
    EXPECT_EQ(status, 0) << "opens that succeeded or failed wrongly (-1: one of them hung)";
    // The create must not have put a regular file in the pipe's place.
    EXPECT_TRUE(std::filesystem::is_fifo(dir + "ROURA.BLD"));
}

TEST(DosFiles, CreateNewOnlyWhenAbsent) {
    std::string dir = MakeScratchDir();
    int h = DosCreateNew(dir + "PROVOZ.LOG");
    ASSERT_GE(h, 0);
    EXPECT_EQ(DosWrite(h, "prvni", 5), 5);
    // Held by its creator, like any write open: another station waits.
    EXPECT_FALSE(OtherCanOpen(dir + "PROVOZ.LOG", 1));
    EXPECT_TRUE(DosClose(h));
    // The check for an existing name is blind to case as well; otherwise two logs differing only
    // in case could stand side by side.
    EXPECT_EQ(DosCreateNew(dir + "provoz.log"), -1);
    EXPECT_EQ(DosLastError(), DosErrorFileExists);
    EXPECT_EQ(ReadFileBytes(dir + "PROVOZ.LOG"), "prvni");
}

TEST(DosFiles, CreateNewMakesNoFileThroughALink) {
    std::string dir = MakeScratchDir();
    // The link dangles, as CIL does not exist. A check that followed it would call the name free,
    // and the create would then make CIL.
    ASSERT_EQ(symlink((dir + "CIL").c_str(), (dir + "ODKAZ").c_str()), 0);
    EXPECT_EQ(DosCreateNew(dir + "ODKAZ"), -1);
    EXPECT_EQ(DosLastError(), DosErrorFileExists);
    EXPECT_FALSE(FileExists(dir + "CIL")) << "nothing made where the link leads";
}

TEST(DosFiles, TemporaryNamesAreRandomAndTakeNoPlantedName) {
    std::string dir = MakeScratchDir();
    const std::string prefix = dir + "NASTAV.CFG.$";
    // A hundred guesses planted first: files, and links to a file of somebody else's.
    WriteFileBytes(dir + "CIZI", "cizi");
    std::set<std::string> planted;
    for (int i = 0; i < 100; ++i) {
        char tag[32];
        // Multiples of one number as 16 hex digits: i = 0 gives 0123456789abcdef, i = 1 gives
        // 02468acf13579bde. The hundredth still fits in 64 bits, so the planted names all differ.
        std::snprintf(tag, sizeof tag, "%016llx", 0x0123456789abcdefull * uint64_t(i + 1));
        planted.insert(prefix + tag);
        if (i % 2) WriteFileBytes(prefix + tag, "x");
        else ASSERT_EQ(symlink((dir + "CIZI").c_str(), (prefix + tag).c_str()), 0);
    }
    std::set<std::string> names;
    std::string path;
    for (int i = 0; i < 50; ++i) {
        int h = DosCreateTemporary(prefix, path);
        ASSERT_GE(h, 0);
        // An ASSERT, since the search for odd characters below starts at the end of the prefix and
        // means something only for a name of the right length.
        ASSERT_EQ(path.size(), prefix.size() + TemporaryTagLength) << path;
        EXPECT_EQ(path.rfind(prefix, 0), 0u) << path;
        EXPECT_EQ(path.find_first_not_of("0123456789abcdef", prefix.size()), std::string::npos) << path;
        EXPECT_EQ(planted.count(path), 0u) << path;
        if (i == 0) { EXPECT_FALSE(OtherCanOpen(path, 0)) << "held while it is written"; }
        EXPECT_EQ(DosWrite(h, "novy", 4), 4);
        names.insert(path);
        DosClose(h);
    }
    // The set drops repeats, so 50 entries mean that no name was handed out twice.
    EXPECT_EQ(names.size(), 50u);
    // A write through one of the planted links would have left "novy" here.
    EXPECT_EQ(ReadFileBytes(dir + "CIZI"), "cizi");
    // A name that is taken costs one more try.
    HeadlessSetFileFault(1, EEXIST);
    int h = DosCreateTemporary(prefix, path);
    // Two changes are counted: the create refused with EEXIST and the one that then succeeded
    // under another name.
    EXPECT_EQ(HeadlessFileChanges(), 2u);
    // Cleared before the ASSERT, which could leave the test and pass the fault on to the next one.
    HeadlessSetFileFault(0, 0);
    ASSERT_GE(h, 0);
    DosClose(h);
}

TEST(DosFiles, AnEmptyWriteEndsTheFileWhereItStands) {
    std::string path = MakeFile("ZKRAT.DAT", "0123456789");
    int h = DosOpen(path, 2);
    ASSERT_GE(h, 0);
    EXPECT_TRUE(DosSeek(h, 4));
    // An empty write sets the size to the current position: from 4 it cuts ten bytes down to four,
    // and from 6, past the new end, it lengthens the file with zeros. Callers must not pass a zero
    // count expecting nothing to happen.
    EXPECT_EQ(DosWrite(h, nullptr, 0), 0);
    EXPECT_EQ(DosFileSize(h), 4);
    EXPECT_TRUE(DosSeek(h, 6));
    EXPECT_EQ(DosWrite(h, nullptr, 0), 0);
    EXPECT_TRUE(DosClose(h));
    // The length is given because the text would otherwise end at its first zero byte.
    EXPECT_EQ(ReadFileBytes(path), std::string("0123\0\0", 6));
}

TEST(DosFiles, PositionsAndSizesPastFourGigabytes) {
    // A sparse file: nothing but the last bytes takes room on the disk.
    std::string path = MakeFile("VELKY.LOG", "");
    // This is 4294968296; cut to 32 bits it would be 1000, and the size checked below would come
    // out as 1005.
    const uint64_t far = (uint64_t(1) << 32) + 1000;
    int h = DosOpen(path, 2);
    ASSERT_GE(h, 0);
    ASSERT_TRUE(DosSeek(h, far));
    ASSERT_EQ(DosWrite(h, "konec", 5), 5);
    EXPECT_EQ(DosFileSize(h), int64_t(far + 5));
    ASSERT_TRUE(DosSeek(h, far + 2));
    char b[3] = {};
    EXPECT_EQ(DosRead(h, b, 3), 3);
    EXPECT_EQ(std::string(b, 3), "nec");
    EXPECT_TRUE(DosClose(h));
    std::filesystem::remove(path);
}

TEST(DosFiles, FindFilesMatchesWildcardsWithoutRegardToCase) {
    std::string dir = MakeScratchDir();
    for (const char* name : {"NASTAV.CFG", "nastav.cfg.$a-1", "NASTAV.CFG.$b-2", "NASTAV.CFGX", "HRY.SAV"})
        WriteFileBytes(dir + name, "x");
    // Fits the first pattern by name, but only files are to be found, so it must not appear.
    std::filesystem::create_directory(dir + "NASTAV.CFG.$adresar");
    struct Case { std::string pattern; std::set<std::string> found; } cases[] = {
        {"NASTAV.CFG.$*", {"nastav.cfg.$a-1", "NASTAV.CFG.$b-2"}},
        {"*.sav", {"HRY.SAV"}},
        {"NASTAV.CF?", {"NASTAV.CFG"}},
        {"ZADNY*", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> found = DosFindFiles(dir + c.pattern);
        // Compared as sets, because the order of the names found is not fixed. They come without
        // the directory and spelled as on the disk; a pattern that fits nothing gives an empty
        // list.
        EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), c.found) << c.pattern;
    }
}

TEST(DosFiles, RenameReplacesAndDeleteRemoves) {
    std::string dir = MakeScratchDir();
    WriteFileBytes(dir + "STARY.BLD", "stary");
    WriteFileBytes(dir + "NOVY.$$$", "novy");
    EXPECT_TRUE(DosRename(dir + "NOVY.$$$", dir + "STARY.BLD"));
    EXPECT_EQ(ReadFileBytes(dir + "STARY.BLD"), "novy");
    EXPECT_FALSE(FileExists(dir + "NOVY.$$$"));
    EXPECT_TRUE(DosDelete(dir + "stary.bld"));
    EXPECT_FALSE(FileExists(dir + "STARY.BLD"));
}

TEST(DosFiles, RenameKeepsTheReplacedFilesRightsAndFollowsALink) {
    namespace fs = std::filesystem;
    struct Case { mode_t old; } cases[] = {{0664}, {0600}, {0640}, {0666}};
    for (const Case& c : cases) {
        std::string dir = MakeScratchDir();
        WriteFileBytes(dir + "NASTAV.CFG", "stare");
        // Set by chmod, which gives exactly these bits; a mode given at creation would pass
        // through the umask.
        chmod((dir + "NASTAV.CFG").c_str(), c.old);
        WriteFileBytes(dir + "novy", "nove");
        // The new file starts with tighter rights than three of the four old ones, so the mode
        // found afterwards can only come from the replaced file in those cases.
        chmod((dir + "novy").c_str(), 0600);
        // The target is asked for in lower case and must still replace NASTAV.CFG, not settle
        // beside it as a second file.
        EXPECT_TRUE(DosRename(dir + "novy", dir + "nastav.cfg"));
        struct stat st;
        ASSERT_EQ(stat((dir + "NASTAV.CFG").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.old);
        EXPECT_EQ(ReadFileBytes(dir + "NASTAV.CFG"), "nove");
    }
    // A link is written through: it stays a link, and the file it leads to is replaced.
    std::string dir = MakeScratchDir();
    fs::create_directory(dir + "sdilene");
    WriteFileBytes(dir + "sdilene/nastaveni", "stare");
    chmod((dir + "sdilene/nastaveni").c_str(), 0664);
    // A relative target counts from the directory of the link, not from the current one, so the
    // rename has to resolve it that way.
    fs::create_symlink("sdilene/nastaveni", dir + "NASTAV.CFG");
    WriteFileBytes(dir + "novy", "nove");
    EXPECT_TRUE(DosRename(dir + "novy", dir + "NASTAV.CFG"));
    EXPECT_TRUE(fs::is_symlink(dir + "NASTAV.CFG"));
    EXPECT_EQ(ReadFileBytes(dir + "sdilene/nastaveni"), "nove");
    EXPECT_EQ(fs::status(dir + "sdilene/nastaveni").permissions(), fs::perms(0664));
}

TEST(DosServices, ProgramDirDriveAndPrinting) {
    HeadlessSetProgramPath("/hry/bludiste/bludiste");
    // The directory keeps its closing slash, so a file name can be added to it directly.
    EXPECT_EQ(DosProgramDir(), "/hry/bludiste/");
    EXPECT_EQ(DosProgramPath(), "/hry/bludiste/bludiste");

    struct Case { bool remote; uint16_t attributes; } cases[] = {{false, 0}, {true, 0x1000}};
    for (const Case& c : cases) {
        NetIdentity net;
        net.present = c.remote;
        net.remote = c.remote;
        HeadlessSetNetwork(net);
        // Starts with all bits set, so a call that returned true without storing anything would
        // fail both cases.
        uint16_t a = 0xFFFF;
        EXPECT_TRUE(DosDriveAttributes("/hry/bludiste/", a));
        EXPECT_EQ(a, c.attributes);
    }
    HeadlessSetNetwork(NetIdentity{});

    HeadlessSetWallClock(1996, 3, 5, 9, 7, 3);
    uint16_t year; uint8_t month, day, hour, minute, second;
    DosGetDate(year, month, day);
    DosGetTime(hour, minute, second);
    EXPECT_EQ(year, 1996); EXPECT_EQ(month, 3); EXPECT_EQ(day, 5);
    EXPECT_EQ(hour, 9); EXPECT_EQ(minute, 7); EXPECT_EQ(second, 3);

    // Function 09h: up to the '$', code-page letters intact.
    VgaSetMode(0x03);
    // "Hra " fills columns 0 to 3, which puts the byte 9E in column 4. The line end leads to row
    // 1, where "a" is the last character printed; if the '$' did not stop the output, 'd' could
    // follow it.
    DosPrintString("Hra \x9e\r\n" "a$dost");
    EXPECT_EQ(TextScreenCharacter(0, 0), 'H');
    EXPECT_EQ(TextScreenCharacter(0, 4), 0x9E);
    EXPECT_EQ(TextScreenCharacter(1, 0), 'a');
    EXPECT_NE(TextScreenCharacter(1, 1), 'd');
    // Program path, like the network identity above, outlives the test and is put back for those
    // that follow in the same process.
    HeadlessSetProgramPath("");
}
