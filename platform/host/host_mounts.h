// Which mount holds a directory, read from the kernel's list of the process's mounts, and
// whether its file system is one that other stations reach over a network.
#pragma once
#include <string>

struct MountLine {
    std::string mountPoint;     // unescaped
    std::string type;           // "nfs4", "fuse.sshfs", "fuseblk", ...
    std::string source;
};

// The mount of the mount table text (the format of /proc/self/mountinfo) that holds the
// absolute, resolved path: the longest mount point above it, the last listed among equals
// (a later mount covers an earlier one). False when no line covers it.
bool FindMountHolding(const std::string& mountInfo, const std::string& path, MountLine& mount);
// NFS, SMB/CIFS, 9P, Ceph, GlusterFS, AFS and the like, and the FUSE file systems that
// reach a server (sshfs, the desktop's gvfsd-fuse, rclone, ...), plain FUSE without a
// subtype among them. FUSE over a local disk or an archive is not one, nor virtiofs or
// vboxsf.
bool IsNetworkFileSystemType(const std::string& type);
// Why the table counts type as it does; nullptr for a type it does not name (a local one).
const char* FileSystemReason(const std::string& type);
// Whether dir lies on such a file system, as the mounts of this process show it.
bool IsOnNetworkMount(const std::string& dir);
