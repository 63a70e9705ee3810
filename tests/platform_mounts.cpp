// Which mount holds the program's directory, and which file systems count as a network
// drive: lines as the kernel lists a process's mounts.
#include <gtest/gtest.h>

#include <string>

#include "platform/host/host_mounts.h"

namespace {

// A mount table of a workstation: a local root, a home on ext4, and one line per case
// under /srv, each with the fields the kernel writes.
std::string Table(const std::string& extra) {
    return "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
           "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
           "40 28 254:1 / /home rw,relatime shared:2 - ext4 /dev/vdb1 rw\n" +
           extra;
}

} // namespace

TEST(HostMounts, TheMountHoldingTheDirectoryDecides) {
    struct Case {
        const char* what;
        std::string lines;      // added to the table
        std::string path;
        std::string mountPoint; // expected
        bool remote;
    } cases[] = {
        {"local root", "", "/opt/hra", "/", false},
        {"local home", "", "/home/novak/hra", "/home", false},
        {"NFS", "50 28 0:50 / /srv/hra rw - nfs4 server:/export/hra rw,vers=4.2\n", "/srv/hra", "/srv/hra",
         true},
        {"NFS v3", "50 28 0:50 / /srv/hra rw - nfs server:/hra rw\n", "/srv/hra/sub", "/srv/hra", true},
        {"SMB", "50 28 0:50 / /srv/hra rw - cifs //server/hra rw\n", "/srv/hra", "/srv/hra", true},
        {"SMB3", "50 28 0:50 / /srv/hra rw - smb3 //server/hra rw\n", "/srv/hra", "/srv/hra", true},
        {"9P", "50 28 0:50 / /srv/hra rw - 9p hra rw,trans=virtio\n", "/srv/hra", "/srv/hra", true},
        {"Ceph", "50 28 0:50 / /srv/hra rw - ceph 10.0.0.1:/ rw\n", "/srv/hra", "/srv/hra", true},
        {"AFS", "50 28 0:50 / /srv/hra rw - afs AFS rw\n", "/srv/hra", "/srv/hra", true},
        {"GlusterFS", "50 28 0:50 / /srv/hra rw - fuse.glusterfs server:/vol rw\n", "/srv/hra", "/srv/hra",
         true},
        {"sshfs", "50 28 0:50 / /srv/hra rw,nosuid - fuse.sshfs novak@server:/hra rw,user_id=0\n", "/srv/hra",
         "/srv/hra", true},
        {"rclone", "50 28 0:50 / /srv/hra rw - fuse.rclone remote:hra rw\n", "/srv/hra", "/srv/hra", true},
        {"ntfs-3g on a local disk", "50 28 8:17 / /srv/hra rw - fuseblk /dev/sdb1 rw,user_id=0\n", "/srv/hra",
         "/srv/hra", false},
        {"exFAT through FUSE", "50 28 0:50 / /srv/hra rw - fuse.exfat-fuse /dev/sdc1 rw\n", "/srv/hra",
         "/srv/hra", false},
        {"an archive mount", "50 28 0:50 / /srv/hra rw - fuse.fuse-zip /home/a.zip rw\n", "/srv/hra",
         "/srv/hra", false},
        {"plain FUSE without a subtype", "50 28 0:50 / /srv/hra rw - fuse http://server/dav rw\n", "/srv/hra",
         "/srv/hra", true},
        {"virtiofs", "50 28 0:50 / /srv/hra rw - virtiofs hra rw\n", "/srv/hra", "/srv/hra", false},
        {"VirtualBox shared folder", "50 28 0:50 / /srv/hra rw - vboxsf hra rw\n", "/srv/hra", "/srv/hra",
         false},
        {"tmpfs", "50 28 0:50 / /srv/hra rw - tmpfs tmpfs rw\n", "/srv/hra", "/srv/hra", false},
        // A share beside the directory, or one whose name only begins like it, does not hold it.
        {"a sibling share", "50 28 0:50 / /srv/hra2 rw - nfs4 server:/x rw\n", "/srv/hra", "/", false},
        {"a share below", "50 28 0:50 / /srv/hra/net rw - nfs4 server:/x rw\n", "/srv/hra", "/", false},
        // Nested: the deepest mount point wins, and of two on one point the later one.
        {"local inside a share",
         "50 28 0:50 / /srv rw - nfs4 server:/srv rw\n51 50 0:51 / /srv/hra rw - ext4 /dev/vdc rw\n",
         "/srv/hra", "/srv/hra", false},
        {"a share mounted over a local one",
         "50 28 0:50 / /srv/hra rw - ext4 /dev/vdc rw\n51 28 0:51 / /srv/hra rw - nfs4 server:/hra rw\n",
         "/srv/hra", "/srv/hra", true},
        // Optional fields before the separator, and escaped blanks in the mount point.
        {"optional fields", "50 28 0:50 / /srv/hra rw shared:7 master:3 - cifs //s/h rw\n", "/srv/hra",
         "/srv/hra", true},
        {"a blank in the name", "50 28 0:50 / /srv/moje\\040hra rw - nfs4 s:/h rw\n", "/srv/moje hra/x",
         "/srv/moje hra", true},
        // Broken lines are passed over.
        {"broken lines", "garbage\n50 28 0:50 / /srv/hra rw nfs4 s:/h rw\n51 28 0:51 / rel rw - nfs s:/h\n",
         "/srv/hra", "/", false},
    };
    for (const Case& c : cases) {
        MountLine mount;
        ASSERT_TRUE(FindMountHolding(Table(c.lines), c.path, mount)) << c.what;
        EXPECT_EQ(mount.mountPoint, c.mountPoint) << c.what;
        EXPECT_EQ(IsNetworkFileSystemType(mount.type), c.remote) << c.what << ": " << mount.type;
    }
    MountLine mount;
    EXPECT_FALSE(FindMountHolding("", "/srv/hra", mount));
    EXPECT_FALSE(FindMountHolding(Table(""), "relative/path", mount));
}

// The shares a desktop user or a lab lands on, as their mount lines read: a share where
// other stations meet is never taken for a local disk, and every type the table names
// says why.
TEST(HostMounts, SharesOfDesktopsAndClustersAreNetworkDrives) {
    const struct {
        const char* line;   // the part after the separator: type, source, options
        bool remote;
    } cases[] = {
        {"fuse.gvfsd-fuse gvfsd-fuse rw,nosuid,nodev,user_id=1000,group_id=1000", true},
        {"fuse http://server/dav rw,nosuid,nodev,user_id=0,group_id=0,allow_other", true},   // davfs2
        {"davfs http://server/dav rw", true},
        {"ceph 10.0.0.1:6789:/ rw,name=admin", true},
        {"fuse.ceph-fuse ceph-fuse rw,user_id=0,group_id=0", true},
        {"fuse.mfs mfs#mfsmaster:9421 rw,user_id=0,group_id=0,allow_other", true},   // MooseFS, LizardFS
        {"beegfs beegfs_nodev rw,cfgFile=/etc/beegfs/beegfs-client.conf", true},
        {"fuse.seaweedfs 127.0.0.1:8888:/ rw,user_id=0,group_id=0", true},
        {"fuse.xtreemfs xtreemfs@dir:32638/vol rw,user_id=0,group_id=0", true},
        {"fuse.sshfs hra@server:/hra rw,nosuid,nodev,user_id=0,group_id=0", true},
        {"nfs4 server:/export rw,vers=4.2", true},
        {"virtiofs hra rw", false},
        {"vboxsf hra rw", false},
        {"fuseblk /dev/sdb1 rw,user_id=0,group_id=0", false},
        {"fuse.portal portal rw,nosuid,nodev,user_id=1000", false},
        {"fuse.bindfs /home/hra rw,user_id=0", false},
        {"fuse.unknown-program x rw", false},
        {"ext4 /dev/sda1 rw", false},
    };
    for (const auto& c : cases) {
        MountLine mount;
        ASSERT_TRUE(FindMountHolding(Table(std::string("50 28 0:50 / /srv/hra rw - ") + c.line + "\n"),
                                     "/srv/hra/x", mount))
            << c.line;
        EXPECT_EQ(IsNetworkFileSystemType(mount.type), c.remote) << c.line;
        if (mount.type != "ext4" && mount.type != "fuse.unknown-program") {
            EXPECT_NE(FileSystemReason(mount.type), nullptr) << mount.type;
        }
    }
    EXPECT_EQ(FileSystemReason("ext4"), nullptr);
}
