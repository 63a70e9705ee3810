// Helpers shared by the tests.
#include "tests/test_support.h"

#include "tests/data_files_support.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// The handler is registered after dirs is constructed, so at exit it runs before dirs is destroyed
// and can still walk the list. Its own call to ScratchDirs finds registered already true.
std::vector<std::string>& ScratchDirs() {
    static std::vector<std::string> dirs;
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit([] {
            if (std::getenv("BLUDISTE_KEEP_SCRATCH")) return;
            for (auto& d : ScratchDirs()) {
                std::error_code ec;
                fs::remove_all(d, ec);
            }
        });
    }
    return dirs;
}
} // namespace

// mkdtemp writes the chosen name over the six X's, hence the writable, zero-terminated buffer. The
// list keeps the path without the slash that callers get for appending file names.
std::string MakeScratchDir() {
    std::string templ = (fs::temp_directory_path() / "bludiste-test-XXXXXX").string();
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) std::abort();
    std::string dir = buf.data();
    ScratchDirs().push_back(dir);
    return dir + "/";
}

std::string MakeGameDirCopy() {
    std::string dir = MakeScratchDir();
    if (!CopyGameData(dir)) {
        std::fprintf(stderr, "the build's data files (%s) could not be copied\n", BLUDISTE_DATA_LIST);
        std::abort();
    }
    return dir;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

bool FileExists(const std::string& path) { return fs::exists(path); }

namespace {

// The runner on dir with the input text written to a file that option names.
RunResult RunWithInput(const std::string& dir, const char* option, const std::string& text,
                       const std::string& extra) {
    RunResult result;
    std::string work = MakeScratchDir();
    result.out = work + "out/";
    fs::create_directories(result.out);
    WriteFileBytes(work + "input.txt", text);
    // The paths are quoted for the shell, while extra is left bare so that it splits into separate
    // arguments.
    std::string cmd = std::string("'") + BLUDISTE_RUNNER + "' --dir '" + dir + "' " + option + " '" + work +
                      "input.txt' --out '" + result.out + "' " + extra + " >'" + work + "log.txt' 2>&1";
    int rc = std::system(cmd.c_str());
    // system returns a wait status, not an exit code: a runner that exits with 3 gives 0x300 on
    // Linux, from which 3 is taken.
    result.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    result.log = ReadFileBytes(work + "log.txt");
    return result;
}

} // namespace

RunResult RunScript(const std::string& dir, const std::string& script, const std::string& extra) {
    return RunWithInput(dir, "--script", script, extra);
}

RunResult RunReplay(const std::string& dir, const std::string& recording, const std::string& extra) {
    return RunWithInput(dir, "--replay", recording, extra);
}

// A missing screen.txt gives no rows, so check the size before indexing.
std::vector<std::string> ReadScreenText(const RunResult& run) {
    std::vector<std::string> rows;
    std::ifstream in(run.out + "screen.txt");
    std::string line;
    while (std::getline(in, line)) rows.push_back(line);
    return rows;
}

std::vector<uint8_t> ReadShotIndices(const RunResult& run, const std::string& name) {
    std::string bytes = ReadFileBytes(run.out + name + ".idx");
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

namespace {
constexpr uid_t Nobody = 65534;

// Flushing first keeps buffered output from being printed by both processes. The child leaves
// through _exit, which skips the atexit handler that would delete the parent's scratch
// directories. Status 126 means prepare failed; of body's result only the low 8 bits arrive, and
// variables it changes stay in the child.
int RunInChild(const std::function<bool()>& prepare, const std::function<int()>& body) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) _exit(prepare() ? body() : 126);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

int RunAsOrdinaryUser(const std::function<int()>& body) {
    return RunInChild([] {
        if (geteuid() != 0) return true;
        // The user id goes last: once it is given up, the process may no longer change its groups.
        return setgroups(0, nullptr) == 0 && setgid(Nobody) == 0 && setuid(Nobody) == 0;
    }, body);
}

void GiveToOrdinaryUser(const std::string& dir) {
    if (geteuid() != 0) return;
    std::error_code ec;
    if (chown(dir.c_str(), Nobody, Nobody) != 0) return;
    // lchown changes a symbolic link itself, not the file it points to.
    for (auto& e : fs::recursive_directory_iterator(dir, ec))
        if (lchown(e.path().c_str(), Nobody, Nobody) != 0) return;
}

bool OrdinaryUserMayRun(const std::string& path) {
    // The check runs in the child because access judges by the calling process's real user; a
    // failed preparation also counts as no.
    return RunAsOrdinaryUser([&] { return access(path.c_str(), X_OK) == 0 ? 0 : 1; }) == 0;
}

int RunWithFileSizeLimit(uint64_t limit, const std::function<int()>& body) {
    return RunInChild([limit] {
        // With the signal's default action, a write at the limit would kill the process; ignored,
        // it fails with EFBIG. At a limit of 100, writing 20 bytes from offset 90 stores 10.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit r{rlim_t(limit), rlim_t(limit)};
        return setrlimit(RLIMIT_FSIZE, &r) == 0;
    }, body);
}
