// The real station's network identity: a network file system under the program's
// directory (the mount that holds it, as the kernel lists it) makes a connection; the
// login name, the uid and the directory's owner decide the rest. Nothing the user can set
// (environment, his own files) enters here.
#include "platform/internal.h"

#include "platform/host/host_mounts.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

NetIdentity HostNetworkIdentity(const std::string& dir) {
    NetIdentity id;
    if (!IsOnNetworkMount(dir)) return id;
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
