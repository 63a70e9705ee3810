// The station's network identity as the network shell reports it: the real host's
// (host_identity.cpp), the runner's options, or a recording's.
#pragma once
#include <cstdint>
#include <string>

struct NetIdentity {
    bool present = false;      // a network connection (connection number not 0)
    std::string userName;      // login name, UTF-8 (cut by the program to its field)
    uint32_t objectId = 0;     // the bindery object ID
    bool supervisor = false;   // access level 33h rather than 31h
    bool remote = false;       // the program's directory is on a network file system
};
