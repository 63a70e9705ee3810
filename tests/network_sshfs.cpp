// The usage log on a real sshfs share: a server directory of a local sshd (127.0.0.1 and a
// free port, started and stopped here) mounted twice, as two machines would mount it.
// The locks of one mount do not reach the other, but appends reach the server as appends:
// every station's records are kept, also where a record crosses a 4 KiB page of the file
// and where one mount sees a size that is old or half written. Skipped where FUSE, sshd
// or sshfs are not there.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/program_values.h"
#include "tests/stress_support.h"

namespace fs = std::filesystem;

namespace {

const char* const Sshd = "/usr/sbin/sshd";

bool HaveProgram(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A port of 127.0.0.1 that nobody listens on now.
int FreePort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int port = -1;
    if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    if (s >= 0) close(s);
    return port;
}

bool Listening(int port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    bool up = s >= 0 && connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (s >= 0) close(s);
    return up;
}

// An sshd of the test's own: its keys, its configuration and its process; stopped by its
// own process id.
struct LocalSshd {
    std::string dir;
    int port = -1;
    pid_t pid = -1;

    bool Start(const std::string& base) {
        dir = base;
        port = FreePort();
        if (port <= 0) return false;
        std::string keys = "ssh-keygen -q -t ed25519 -N '' -f '" + dir +
                           "host_key' && ssh-keygen -q -t ed25519 -N '' -f '" + dir + "client_key' && cp '" +
                           dir + "client_key.pub' '" + dir + "authorized_keys'";
        if (std::system(keys.c_str()) != 0) return false;
        fs::create_directories("/run/sshd");   // sshd's own empty directory for its unprivileged part
        WriteFileBytes(dir + "sshd_config",
                       "Port " + std::to_string(port) + "\nListenAddress 127.0.0.1\nHostKey " + dir +
                           "host_key\nAuthorizedKeysFile " + dir + "authorized_keys\nPidFile " + dir +
                           "sshd.pid\nPermitRootLogin prohibit-password\nPasswordAuthentication no\n"
                           "KbdInteractiveAuthentication no\nUsePAM no\nStrictModes no\n"
                           "Subsystem sftp /usr/lib/openssh/sftp-server\n");
        std::fflush(nullptr);
        pid = fork();
        if (pid == 0) {
            std::string log = dir + "sshd.log";
            execl(Sshd, Sshd, "-D", "-e", "-f", (dir + "sshd_config").c_str(), "-E", log.c_str(), nullptr);
            _exit(127);
        }
        for (int i = 0; i < 100 && pid > 0; ++i) {
            if (Listening(port)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    void Stop() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

// Mounts the server directory at mountPoint through sshfs, as a station would.
bool MountShare(const LocalSshd& sshd, const std::string& server, const std::string& mountPoint) {
    fs::create_directories(mountPoint);
    std::string cmd =
        "sshfs -p " + std::to_string(sshd.port) + " -o IdentityFile='" + sshd.dir +
        "client_key' -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null -o BatchMode=yes "
        "root@127.0.0.1:'" +
        server + "' '" + mountPoint + "' 2>'" + sshd.dir + "sshfs.log'";
    return std::system(cmd.c_str()) == 0;
}

void Unmount(const std::string& mountPoint) {
    std::string cmd = "fusermount3 -u '" + mountPoint + "' 2>/dev/null || fusermount -u '" + mountPoint +
                      "' 2>/dev/null || umount '" + mountPoint + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "%s stays mounted\n", mountPoint.c_str());
}

void AppendBytes(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "ab");
    ASSERT_TRUE(f);
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

}   // namespace

// The share: a server directory with the game's data, mounted twice; the mounts and the
// sshd go at the end, however the test ends.
class Sshfs : public ::testing::Test {
protected:
    std::string base, server, mounts[2];
    LocalSshd sshd;
    bool mounted[2] = {false, false};

    void SetUp() override {
        if (geteuid() != 0 || access("/dev/fuse", R_OK | W_OK) != 0) GTEST_SKIP() << "no FUSE for this user";
        if (access(Sshd, X_OK) != 0 || !HaveProgram("sshfs") || !HaveProgram("ssh-keygen"))
            GTEST_SKIP() << "needs sshd and sshfs (openssh-server, sshfs)";
        base = MakeScratchDir();
        if (!sshd.Start(base))
            GTEST_SKIP() << "sshd does not start here: " << ReadFileBytes(base + "sshd.log");
        server = base + "server/";
        fs::create_directories(server);
        CopyGameData(server);
        mounts[0] = base + "stanice1";
        mounts[1] = base + "stanice2";
        mounted[0] = MountShare(sshd, server, mounts[0]);
        if (!mounted[0]) GTEST_SKIP() << "sshfs cannot mount here: " << ReadFileBytes(base + "sshfs.log");
        mounted[1] = MountShare(sshd, server, mounts[1]);
        ASSERT_TRUE(mounted[1]) << ReadFileBytes(base + "sshfs.log");
    }
    void TearDown() override {
        for (int m = 0; m < 2; ++m)
            if (mounted[m]) Unmount(mounts[m]);
        sshd.Stop();
    }
};

TEST_F(Sshfs, TwoMountsOfOneShareKeepEveryLogRecord) {
    // Rounds of eight stations at once, four on each mount.
    const int rounds = StressCount(6, 20), perMount = 4;
    int finished = 0;
    for (int round = 0; round < rounds; ++round) {
        std::vector<RunResult> results[2];
        std::vector<std::thread> mountsAtOnce;
        for (int m = 0; m < 2; ++m)
            mountsAtOnce.emplace_back([&, m] {
                int first = 1 + round * 2 * perMount + m * perMount;
                results[m] = RunStations(mounts[m] + "/", base + "work/", first, perMount, StartAndQuit);
            });
        for (std::thread& t : mountsAtOnce) t.join();
        for (const auto& r : results)
            for (const RunResult& run : r) {
                EXPECT_EQ(run.status, 3) << run.log;
                finished += run.status == 3;
            }
    }
    const int stations = rounds * 2 * perMount;
    LogTally tally = ReadLogTally(server + "PROVOZ.LOG");
    EXPECT_TRUE(tally.whole);
    EXPECT_EQ(tally.bad, 0);
    EXPECT_EQ(tally.records, 2 * stations);
    EXPECT_EQ(StationsComplete(tally, 1, stations), stations);
    Figures("usage log on two sshfs mounts of one share, " + std::to_string(perMount) +
            " stations on each, " + std::to_string(rounds) + " rounds: " + std::to_string(finished) + " of " +
            std::to_string(stations) + " runs finished, " + std::to_string(tally.records) + " of " +
            std::to_string(2 * stations) + " records kept, " +
            std::to_string(StationsComplete(tally, 1, stations)) + " stations with their start and end");
}

// One machine looked at the log while another machine's record was half written: sshfs
// keeps that size for a while. The other record is then whole; the first machine's record
// goes after it, and nothing is cut at the size it saw.
TEST_F(Sshfs, AHalfWrittenSizeSeenThroughOneMountCutsNoRecord) {
    DescrambleTexts();
    OnNetworkDrive = true;
    const std::string log = server + "PROVOZ.LOG";
    const size_t R = UsageLogRecordSize;
    ProgramDir = server;
    UserName = "stanice01";
    for (int i = 0; i < 59; ++i) LogEvent(ProgramStart);   // the next record crosses the first 4 KiB
    ProgramDir = MakeScratchDir();
    UserName = "stanice02";
    LogEvent(ProgramEnd);
    const std::string other = ReadFileBytes(ProgramDir + "PROVOZ.LOG");
    ASSERT_EQ(other.size(), R);

    AppendBytes(log, other.substr(0, 25));
    ASSERT_EQ(fs::file_size(mounts[0] + "/PROVOZ.LOG"), 59 * R + 25);
    AppendBytes(log, other.substr(25));
    ProgramDir = mounts[0] + "/";
    UserName = "stanice03";
    LogEvent(ProgramStart);
    OnNetworkDrive = false;

    LogTally tally = ReadLogTally(log);
    EXPECT_TRUE(tally.whole);
    EXPECT_EQ(tally.bad, 0);
    EXPECT_EQ(tally.records, 61);
    EXPECT_EQ(tally.ends["stanice02"], 1);
    EXPECT_EQ(tally.starts["stanice03"], 1);
}
