// The preparation of the player's game directory: each shipped data file copied only
// where the player's copy holds nothing of his.
#include "platform/host/player_dir.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "host_texts.h"
#include "platform/host/host_text.h"
#include "platform/host/set_notice.h"

namespace fs = std::filesystem;

namespace {

bool ReadWhole(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    bytes = ss.str();
    return !in.bad();
}

// A new file beside the target, renamed over it: a failed copy leaves the old file whole,
// and a reader that has the old one open keeps it.
bool InstallFile(const std::string& bytes, const std::string& target) {
    size_t slash = target.rfind('/') + 1;
    std::string temporary = target.substr(0, slash);
    temporary += '.';
    temporary += target.substr(slash);
    temporary += ".new.";
    temporary += std::to_string(getpid());
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), target.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

bool IsLevelSet(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot != std::string::npos && name.substr(dot + 1) == "BLD";
}

// The set holds nothing of the player's: its header record is the shipped set's.
bool NothingOfPlayer(const std::string& mine, const std::string& shipped) {
    return mine.size() >= LevelSetHeaderBytes && shipped.size() >= LevelSetHeaderBytes &&
           mine.compare(0, LevelSetHeaderBytes, shipped, 0, LevelSetHeaderBytes) == 0;
}

// The set's levels are the shipped ones: whatever its header holds (the player's scores),
// there is nothing new to bring.
bool HoldsShippedLevels(const std::string& mine, const std::string& shipped) {
    return mine.size() == shipped.size() && mine.size() >= LevelSetHeaderBytes &&
           mine.compare(LevelSetHeaderBytes, std::string::npos, shipped, LevelSetHeaderBytes) == 0;
}

// The new set beside the player's own: the first NAMEnn.BLD that is missing, already holds
// the new set's levels, or holds nothing of the player's.
bool PutBeside(const std::string& shipped, const std::string& player, const std::string& name,
               PlayerDirReport& report) {
    size_t dot = name.rfind('.');
    std::string stem = name.substr(0, dot).substr(0, 6), extension = name.substr(dot);
    for (int k = 1; k <= 99; ++k) {
        char number[3];
        std::snprintf(number, sizeof number, "%02d", k);
        std::string candidate = stem + number + extension;
        std::string path = player + candidate, there;
        std::error_code ec;
        bool exists = fs::exists(path, ec);
        if (exists && !ReadWhole(path, there)) continue;
        bool already = exists && HoldsShippedLevels(there, shipped);
        if (exists && !already && !NothingOfPlayer(there, shipped)) continue;
        if (!already && !InstallFile(shipped, path)) {
            report.error = FillText(HostCannotPrepare, {{"dir", player}, {"file", candidate}});
            return false;
        }
        // Told when the new set is put there, not at every start after: on the terminal
        // now, and by the program at its next start (the marker waits for it).
        if (!already) {
            report.notes.push_back(FillText(HostSetKept, {{"file", name}, {"new", candidate}}));
            ArmNewSetNotice(player, candidate);
        }
        return true;
    }
    report.error = FillText(HostNoFreeName, {{"file", name}});
    return false;
}

} // namespace

bool PreparePlayerDir(const std::string& source, const std::string& player,
                      const std::vector<std::string>& dataFiles, PlayerDirReport& report) {
    std::error_code ec;
    fs::create_directories(player, ec);
    if (!fs::is_directory(player, ec)) {
        report.error = FillText(HostCannotMakeDirectory, {{"dir", player}});
        return false;
    }
    for (const std::string& name : dataFiles) {
        std::string shipped, mine;
        if (!ReadWhole(source + name, shipped)) {
            report.error = FillText(HostMissingFile, {{"dir", source}, {"file", name}});
            return false;
        }
        const std::string path = player + name;
        bool exists = fs::exists(path, ec);
        if (exists && !ReadWhole(path, mine)) {
            report.error = FillText(HostCannotPrepare, {{"dir", player}, {"file", name}});
            return false;
        }
        if (exists && (mine == shipped || (IsLevelSet(name) && HoldsShippedLevels(mine, shipped))))
            continue;
        if (exists && IsLevelSet(name) && !NothingOfPlayer(mine, shipped)) {
            if (!PutBeside(shipped, player, name, report)) return false;
            continue;
        }
        if (!InstallFile(shipped, path)) {
            report.error = FillText(HostCannotPrepare, {{"dir", player}, {"file", name}});
            return false;
        }
        if (exists) report.notes.push_back(FillText(HostUpdated, {{"file", name}}));
    }
    return true;
}
