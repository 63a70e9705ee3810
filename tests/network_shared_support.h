// A game directory shared by two users of one group, as on a lab's share: the users and
// the group are plain numbers (no account is made), the tests run as root and hand each
// station to its user in a child process.
#pragma once
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/data_files_support.h"
#include "tests/game_support.h"

// Users a and b of the group g (the tests' tag b18: b18a, b18b, b18g).
constexpr uid_t UserA = 61801, UserB = 61802;
constexpr gid_t SharedGroup = 61800;

// The users and rights bind only for root, who can become them.
inline bool CanBecomeOtherUsers() { return geteuid() == 0; }

// Runs body in a child process as uid, a member of the shared group, with umask 022; the
// child's exit status, or -1.
inline int AsUser(uid_t uid, const std::function<int()>& body) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        gid_t groups[] = {SharedGroup};
        bool become = setgroups(1, groups) == 0 && setgid(gid_t(uid)) == 0 && setuid(uid) == 0;
        umask(022);
        _exit(become ? body() : 126);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A directory made for owner with mode (and its group), under the scratch root base, which
// everybody may pass.
inline std::string MakeOwnedDir(const std::string& base, const std::string& name, uid_t owner, gid_t group,
                                mode_t mode) {
    std::string dir = base + name + "/";
    std::filesystem::create_directories(dir);
    if (chown(base.c_str(), 0, 0) != 0 || chmod(base.c_str(), 0755) != 0 ||
        chown(dir.c_str(), owner, group) != 0 || chmod(dir.c_str(), mode) != 0)
        std::perror(dir.c_str());
    return dir;
}

// The game directory shared by a and b: owned by a, the group's, mode 2775, the data files
// 664 in it.
inline std::string MakeSharedGameDir(const std::string& base) {
    std::string dir = MakeOwnedDir(base, "hra", UserA, SharedGroup, 02775);
    CopyGameData(dir);
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (chown(e.path().c_str(), UserA, SharedGroup) != 0 || chmod(e.path().c_str(), 0664) != 0)
            std::perror(e.path().c_str());
    return dir;
}

// A symbolic link at path to target that belongs to owner.
inline void PlantLink(const std::string& target, const std::string& path, uid_t owner) {
    std::filesystem::create_symlink(target, path);
    if (lchown(path.c_str(), owner, owner) != 0) std::perror(path.c_str());
}

// A station of user uid on dir, a network drive, as network user name with identifier id;
// the runner's work directory is made for the user under base.
inline RunResult RunStationAs(uid_t uid, const std::string& base, const std::string& dir,
                              const std::string& name, const std::string& id, const std::string& script,
                              const std::string& extra = "") {
    static int runs = 0;
    std::string work = MakeOwnedDir(base, "run" + std::to_string(++runs), uid, gid_t(uid), 0755);
    RunResult result;
    // The child reports through files of the work directory; the parent reads them back.
    int status = AsUser(uid, [&] {
        RunResult r = RunLimited(dir, work, script, 120,
                                 "--remote --net-user " + name + " --net-id " + id + " " + extra);
        WriteFileBytes(work + "status.txt", std::to_string(r.status));
        return 0;
    });
    result.out = work + "out/";
    result.log = ReadFileBytes(work + "log.txt");
    std::string code = ReadFileBytes(work + "status.txt");
    result.status = status == 0 && !code.empty() ? std::stoi(code) : -1;
    return result;
}

inline mode_t ModeOf(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

inline gid_t GroupOf(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? st.st_gid : gid_t(-1);
}
