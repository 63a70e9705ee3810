// The new level set's marker in the player's directory, and the program's questions about
// it, asked of the directory the program plays in.
#include "platform/host/set_notice.h"

#include <cctype>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/host/host_files.h"
#include "platform/pc/dos.h"

namespace {

// A name the preparation gives a set put beside: up to eight letters and digits, ".BLD".
bool IsSetName(const std::string& name) {
    size_t dot = name.size() < 5 ? 0 : name.size() - 4;
    if (dot == 0 || dot > 8 || name.compare(dot, 4, ".BLD") != 0) return false;
    for (size_t i = 0; i < dot; ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

}   // namespace

bool ArmNewSetNotice(const std::string& dir, const std::string& setName) {
    return IsSetName(setName) && ReplaceHostFile(dir + NewSetMarkerName, setName + "\n", 0600);
}

std::string PendingNewSetNotice(const std::string& dir) {
    std::string text;
    if (!ReadHostFile(dir + NewSetMarkerName, 64, text, true)) return "";
    if (!text.empty() && text.back() == '\n') text.pop_back();
    struct stat st;
    if (!IsSetName(text) || stat((dir + text).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
    return text;
}

void ClearNewSetNotice(const std::string& dir) { unlink((dir + NewSetMarkerName).c_str()); }

std::string BackendNewLevelSet() { return PendingNewSetNotice(DosProgramDir()); }

void BackendNewLevelSetTold() { ClearNewSetNotice(DosProgramDir()); }
