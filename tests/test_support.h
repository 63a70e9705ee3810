// Helpers shared by the tests: scratch directories, a copy of the game directory,
// running the automation runner on a script, reading its outputs.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A fresh empty directory under the system's temporary directory, removed at exit.
std::string MakeScratchDir();
// A fresh directory holding copies of the build's data files (nothing else of the game
// directory); returns its path with a trailing '/'.
std::string MakeGameDirCopy();

struct RunResult {
    int status = -1;                    // the runner's exit status
    std::string out;                    // the out directory, trailing '/'
    std::string log;                    // what the runner printed (stdout + stderr)
};
// The start of a script that reaches the main menu: each title screen passed with Space
// once it waits for a key, then the menu shown and waiting.
constexpr const char* ToMainMenu = "idle\nkey Space\nidle\nkey Space\nidle\n";
// Runs the runner with the script text on dir; extra is added to the command line.
RunResult RunScript(const std::string& dir, const std::string& script,
                    const std::string& extra = "");
// Runs the runner with the recording text (--replay) on dir.
RunResult RunReplay(const std::string& dir, const std::string& recording,
                    const std::string& extra = "");

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
// Runs body in a child process as an ordinary user (nobody when the tests run as root, so
// that permission bits bind); the child's exit status, or -1 when it did not exit.
int RunAsOrdinaryUser(const std::function<int()>& body);
// Gives dir and everything in it to the user RunAsOrdinaryUser runs as.
void GiveToOrdinaryUser(const std::string& dir);
// Whether that user may run the program at path: not when a directory above it is closed
// to others (a checkout inside a directory that mktemp -d made).
bool OrdinaryUserMayRun(const std::string& path);
// Runs body in a child process with a file-size limit of limit bytes (writes beyond it
// come back short, as on a full disk); the child's exit status, or -1.
int RunWithFileSizeLimit(uint64_t limit, const std::function<int()>& body);

// The rows of screen.txt.
std::vector<std::string> ReadScreenText(const RunResult& run);
// A shot's 640 x 480 colour indices.
std::vector<uint8_t> ReadShotIndices(const RunResult& run, const std::string& name);
