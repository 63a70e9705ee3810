// The game's command line and the game directory it plays from: a directory named on the
// command line as it is; else the game's own directory when the whole game lies there
// (a copy on a network share or a stick); else the player's own directory, prepared from
// the data files of the build or of the installation. --help and --version answer;
// --record NAME records the game into a new file of the game directory.
#include "platform/host/game_host.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#include "game_build.h"
#include "host_texts.h"
#include "platform/capture/recorder.h"
#include "platform/host/host_signals.h"
#include "platform/host/host_text.h"
#include "platform/host/player_dir.h"

namespace fs = std::filesystem;

namespace {

std::string GameDir;            // ends with '/'; empty until the host has chosen it

struct Options {
    bool help = false, version = false, prepare = false;
    std::string record, dir;
    bool recordGiven = false, dirGiven = false;
};

std::string WithSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string Absolute(const std::string& path) {
    std::error_code ec;
    std::string p = fs::absolute(path, ec).lexically_normal().string();
    return WithSlash(p);
}

std::string ExecutablePath() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string("./bludiste");
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::vector<std::string> DataFiles() {
    return std::vector<std::string>(std::begin(GameDataFileNames), std::end(GameDataFileNames));
}

// Every data file lies in dir (all is true), or any of them.
bool HoldsDataFiles(const std::string& dir, bool all = true) {
    std::error_code ec;
    for (const std::string& name : DataFiles())
        if (fs::is_regular_file(dir + name, ec) != all) return !all;
    return all;
}

// A build's game directory: the build lists its data files beside it. Nobody plays there,
// as the next build overwrites it.
bool IsBuildOutput(const std::string& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir + "../game-data-files.txt", ec);
}

// $BLUDISTE_DIR, else $XDG_DATA_HOME/bludiste, else ~/.local/share/bludiste.
std::string DefaultPlayerDir() {
    const char* named = std::getenv("BLUDISTE_DIR");
    if (named && *named) return Absolute(named);
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data == '/') return Absolute(std::string(data) + "/bludiste");
    const char* home = std::getenv("HOME");
    std::string homeDir = home && *home ? home : "";
    if (homeDir.empty())
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) homeDir = pw->pw_dir;
    return Absolute(homeDir + "/.local/share/bludiste");
}

// dir lies at or below root (both as the file system resolves them).
bool Inside(const std::string& dir, const std::string& root) {
    std::error_code ec;
    std::string d = WithSlash(fs::weakly_canonical(dir, ec).string());
    std::string r = WithSlash(fs::weakly_canonical(root, ec).string());
    return d.compare(0, r.size(), r) == 0;
}

bool ParseCommandLine(int argc, char** argv, Options& o, std::string& error) {
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "--help" || arg == "-h")) {
            o.help = true;
        } else if (options && arg == "--version") {
            o.version = true;
        } else if (options && arg == "--prepare") {
            o.prepare = true;
        } else if (options && (arg == "--record" || arg.rfind("--record=", 0) == 0)) {
            if (arg == "--record" && i + 1 >= argc) {
                error = FillText(HostNeedsValue, {{"option", arg}});
                return false;
            }
            o.record = arg == "--record" ? argv[++i] : arg.substr(9);
            o.recordGiven = true;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            error = FillText(HostUnknownOption, {{"option", arg}});
            return false;
        } else {
            if (o.dirGiven) {
                error = HostOneDirectory;
                return false;
            }
            o.dir = arg;
            o.dirGiven = true;
        }
    }
    return true;
}

// Where the game's data files come from: beside the program (a build, or a whole game
// copied somewhere), else where the installation put them.
bool FindShippedData(std::string& source, std::string& error) {
    std::string programDir = DirectoryOf(ExecutablePath());
    if (HoldsDataFiles(programDir)) {
        source = programDir;
        return true;
    }
    std::string installed = Absolute(programDir + InstalledDataFromProgram);
    if (HoldsDataFiles(installed)) {
        source = installed;
        return true;
    }
    error = FillText(HostNoData, {{"dir", programDir}, {"installed", installed}});
    return false;
}

bool PrepareInto(const std::string& player, std::string& error) {
    std::string source;
    if (!FindShippedData(source, error)) return false;
    std::string forbidden = IsBuildOutput(source) ? Absolute(source + "..") : source;
    if (Inside(player, forbidden)) {
        error = FillText(HostInsideBuild, {{"dir", player}, {"build", forbidden}});
        return false;
    }
    PlayerDirReport report;
    bool ok = PreparePlayerDir(source, player, DataFiles(), report);
    for (const std::string& note : report.notes) HostSay(note);
    error = report.error;
    return ok;
}

// A recording is a plain file name: it lands in the game directory and nowhere else.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c == '/' || c < 0x20) return false;
    return true;
}

// Whether the player reads Czech: the locale's language for messages is Czech.
bool CzechLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return std::strncmp(value, "cs", 2) == 0;
    }
    return false;
}

bool Fail(const std::string& line, int& status) {
    HostSay(line);
    status = HostStatusCannotStart;
    return false;
}

} // namespace

bool StartGameHost(int argc, char** argv, int& status) {
    status = 0;
    IgnoreFileSizeSignal();
    Options o;
    std::string error;
    if (!ParseCommandLine(argc, argv, o, error)) return Fail(error, status);
    if (o.help || o.version) {
        std::string text = !o.help         ? FillText(HostVersion, {{"version", GameVersion}})
                           : CzechLocale() ? HostUsage
                                           : HostUsageEnglish;
        std::fputs((text + "\n").c_str(), stdout);
        return false;
    }
    if (o.prepare) {
        std::string player = o.dirGiven ? Absolute(o.dir) : DefaultPlayerDir();
        if (!PrepareInto(player, error)) return Fail(error, status);
        player.pop_back();
        std::fputs((player + "\n").c_str(), stdout);
        return false;
    }
    std::error_code ec;
    if (o.dirGiven) {
        if (!fs::is_directory(o.dir, ec)) return Fail(FillText(HostNoDirectory, {{"dir", o.dir}}), status);
        GameDir = Absolute(o.dir);
    } else {
        std::string programDir = DirectoryOf(ExecutablePath());
        // A game beside its data files plays there, even with one missing: the program
        // then names what it lacks.
        if (HoldsDataFiles(programDir, false) && !IsBuildOutput(programDir)) {
            GameDir = programDir;
        } else {
            std::string player = DefaultPlayerDir();
            if (!PrepareInto(player, error)) return Fail(error, status);
            GameDir = player;
        }
    }
    if (o.recordGiven) {
        // A new file only: a name that exists (a level set, saved games) is never written over.
        if (!IsPlainName(o.record)) return Fail(FillText(HostRecordName, {{"name", o.record}}), status);
        std::string path = GameDir + o.record;
        if (fs::exists(fs::symlink_status(path, ec)))
            return Fail(FillText(HostRecordExists, {{"file", path}}), status);
        if (!RecorderStart(path)) return Fail(FillText(HostRecordFailed, {{"file", path}}), status);
    }
    KeepLibrariesFromTerminal();
    return true;
}

std::string GameProgramPath() {
    return GameDir.empty() ? ExecutablePath() : GameDir + "bludiste";
}
