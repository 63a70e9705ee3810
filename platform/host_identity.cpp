// The real station's network identity: a network file system under the program's
// directory makes a connection; the login name, the uid and the directory's owner
// decide the rest. Nothing the user can set (environment, his own files) enters here.
#include "platform/internal.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

bool IsNetworkFileSystem(unsigned long type) {
    switch (type) {
    case 0x6969:        // NFS
    case 0x517B:        // SMB
    case 0xFE534D42:    // SMB2
    case 0xFF534D42:    // CIFS
    case 0x01021997:    // 9P
    case 0x65735546:    // FUSE (sshfs and the like)
        return true;
    default:
        return false;
    }
}

} // namespace

NetIdentity HostNetworkIdentity(const std::string& dir) {
    NetIdentity id;
    struct statfs fs;
    if (statfs(dir.c_str(), &fs) != 0) return id;
    if (!IsNetworkFileSystem((unsigned long)(fs.f_type) & 0xFFFFFFFFul)) return id;
    uid_t uid = getuid();
    id.present = true;
    id.remote = true;
    id.objectId = uint32_t(uid);
    if (const passwd* pw = getpwuid(uid); pw && pw->pw_name) id.userName = pw->pw_name;
    else id.userName = std::to_string(uid);
    struct stat st;
    id.supervisor = uid == 0 || (stat(dir.c_str(), &st) == 0 && st.st_uid == uid);
    return id;
}
