// The mount under a directory, found in the kernel's mount table of the process, and the
// file-system types that count as a shared network drive.
#include "platform/host/host_mounts.h"

#include <climits>
#include <cstdlib>
#include <fstream>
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

// File systems by the type the kernel lists: those where other stations reach the same
// files (the game then runs for many users, with a saved-games file each and the usage
// log), and the ones that look like it but stay on this machine. Any type not here is a
// local one; so is a FUSE program not here, since a local directory taken for a share would
// move the saved games and the rights of its users.
struct FileSystemKind {
    const char* type;
    bool network;
    const char* why;
};

constexpr FileSystemKind FileSystemKinds[] = {
    {"nfs", true, "NFS up to version 3"},
    {"nfs4", true, "NFS version 4"},
    {"cifs", true, "SMB share (Windows, Samba)"},
    {"smb3", true, "SMB share, version 3 only"},
    {"smbfs", true, "old SMB client"},
    {"ncpfs", true, "NetWare share"},
    {"9p", true, "Plan 9 share (a host's directory in a virtual machine, WSL)"},
    {"ceph", true, "CephFS, kernel client"},
    {"glusterfs", true, "GlusterFS"},
    {"afs", true, "AFS, kernel client"},
    {"coda", true, "Coda"},
    {"lustre", true, "Lustre cluster"},
    {"gpfs", true, "IBM Spectrum Scale cluster"},
    {"beegfs", true, "BeeGFS cluster"},
    {"orangefs", true, "OrangeFS cluster"},
    {"pvfs2", true, "OrangeFS under its old name"},
    {"ocfs2", true, "a disk shared by several machines (Oracle cluster file system)"},
    {"gfs2", true, "a disk shared by several machines (Red Hat cluster file system)"},
    {"davfs", true, "WebDAV (davfs2 through the Coda interface)"},
    {"sshfs", true, "SFTP share"},
    {"fuse", true, "FUSE without a subtype: davfs2 and other bridges to servers name none"},
    {"fuse.sshfs", true, "SFTP share"},
    {"fuse.gvfsd-fuse", true,
     "the desktop's bridge to smb://, sftp://, dav:// folders opened in the file manager"},
    {"fuse.davfs", true, "WebDAV (davfs2)"},
    {"fuse.davfs2", true, "WebDAV (davfs2)"},
    {"fuse.rclone", true, "cloud storage through rclone"},
    {"fuse.s3fs", true, "Amazon S3 bucket"},
    {"fuse.s3ql", true, "S3QL on a storage service"},
    {"fuse.gcsfuse", true, "Google Cloud Storage bucket"},
    {"fuse.goofys", true, "S3 bucket through goofys"},
    {"fuse.blobfuse", true, "Azure Blob Storage"},
    {"fuse.blobfuse2", true, "Azure Blob Storage"},
    {"fuse.glusterfs", true, "GlusterFS, FUSE client"},
    {"fuse.ceph-fuse", true, "CephFS, FUSE client"},
    {"fuse.ceph", true, "CephFS, FUSE client"},
    {"fuse.cephfs", true, "CephFS, FUSE client"},
    {"fuse.mfs", true, "MooseFS or LizardFS (mfsmount)"},
    {"fuse.moosefs", true, "MooseFS"},
    {"fuse.lizardfs", true, "LizardFS"},
    {"fuse.seaweedfs", true, "SeaweedFS (weed mount)"},
    {"fuse.xtreemfs", true, "XtreemFS"},
    {"fuse.beegfs", true, "BeeGFS, FUSE client"},
    {"fuse.juicefs", true, "JuiceFS"},
    {"fuse.cvmfs", true, "CernVM file system"},
    {"fuse.curlftpfs", true, "FTP server"},
    {"fuse.smbnetfs", true, "SMB network neighbourhood"},
    {"fuse.google-drive-ocamlfuse", true, "Google Drive"},
    {"fuse.onedriver", true, "OneDrive"},
    {"fuse.httpdirfs", true, "HTTP directory listing"},
    {"virtiofs", false, "a virtual machine's view of its host's directory: one station"},
    {"vboxsf", false, "a VirtualBox guest's view of its host's directory: one station"},
    {"fuseblk", false, "a local disk through FUSE (NTFS, exFAT)"},
    {"fuse.exfat-fuse", false, "a local exFAT disk"},
    {"fuse.bindfs", false, "a local directory shown elsewhere"},
    {"fuse.encfs", false, "a local encrypted directory"},
    {"fuse.gocryptfs", false, "a local encrypted directory"},
    {"fuse.fuse-zip", false, "an archive"},
    {"fuse.archivemount", false, "an archive"},
    {"fuse.squashfuse", false, "a disk image"},
    {"fuse.portal", false, "the desktop's document portal for sandboxed programs"},
    {"fuse.lxcfs", false, "a container's view of the machine"},
};

}   // namespace

const char* FileSystemReason(const std::string& type) {
    for (const FileSystemKind& k : FileSystemKinds)
        if (type == k.type) return k.why;
    return nullptr;
}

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
    for (const FileSystemKind& k : FileSystemKinds)
        if (type == k.type) return k.network;
    return false;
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
