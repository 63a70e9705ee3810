// The mount under a directory, found in the kernel's mount table of the process, and the
// file-system types that count as a shared network drive.
#include "platform/host_mounts.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <vector>

namespace {

// Mount points are written with octal escapes for blank, tab, newline and backslash.
std::string Unescape(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const char a = field[i + 1], b = field[i + 2], c = field[i + 3];
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                out += char((a - '0') * 64 + (b - '0') * 8 + (c - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string f; in >> f;) fields.push_back(f);
    return fields;
}

// "id parent major:minor root mountpoint options [optional fields] - type source options".
bool ParseLine(const std::string& line, MountLine& mount) {
    std::vector<std::string> f = Fields(line);
    if (f.size() < 7) return false;
    size_t dash = 6;
    while (dash < f.size() && f[dash] != "-") ++dash;
    if (dash + 1 >= f.size()) return false;
    mount.mountPoint = Unescape(f[4]);
    mount.type = f[dash + 1];
    mount.source = dash + 2 < f.size() ? f[dash + 2] : std::string();
    return !mount.mountPoint.empty() && mount.mountPoint[0] == '/';
}

bool Covers(const std::string& mountPoint, const std::string& path) {
    if (mountPoint == "/") return !path.empty() && path[0] == '/';
    if (path.compare(0, mountPoint.size(), mountPoint) != 0) return false;
    return path.size() == mountPoint.size() || path[mountPoint.size()] == '/';
}

bool IsOneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

} // namespace

bool FindMountHolding(const std::string& mountInfo, const std::string& path, MountLine& mount) {
    std::istringstream in(mountInfo);
    bool found = false;
    for (std::string line; std::getline(in, line);) {
        MountLine m;
        if (!ParseLine(line, m) || !Covers(m.mountPoint, path)) continue;
        if (!found || m.mountPoint.size() >= mount.mountPoint.size()) {
            mount = m;
            found = true;
        }
    }
    return found;
}

bool IsNetworkFileSystemType(const std::string& type) {
    // Kernel file systems whose files live on a server.
    if (IsOneOf(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "9p", "ceph", "glusterfs", "afs",
                       "coda", "lustre", "gpfs", "beegfs", "orangefs", "pvfs2", "davfs", "sshfs"}))
        return true;
    // FUSE: the subtype names the program behind the mount. Block-device FUSE (fuseblk) is a
    // local disk, and so is plain FUSE without a subtype or with one not known to reach a
    // server: a local directory wrongly taken for a share would move the saved games and
    // the rights of its users.
    const std::string fuse = "fuse.";
    if (type.compare(0, fuse.size(), fuse) != 0) return false;
    return IsOneOf(type.substr(fuse.size()),
                   {"sshfs", "rclone", "s3fs", "gcsfuse", "goofys", "blobfuse", "blobfuse2", "glusterfs",
                    "ceph-fuse", "ceph", "davfs", "curlftpfs", "smbnetfs", "juicefs", "mfs", "cvmfs",
                    "google-drive-ocamlfuse", "onedriver", "httpdirfs"});
}

bool IsOnNetworkMount(const std::string& dir) {
    char resolved[PATH_MAX];
    if (!realpath(dir.c_str(), resolved)) return false;
    std::ifstream in("/proc/self/mountinfo");
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    MountLine mount;
    return FindMountHolding(text.str(), resolved, mount) && IsNetworkFileSystemType(mount.type);
}
