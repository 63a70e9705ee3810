// The network shell's functions DCh and E3h (sub-functions 16h and 46h), answered from
// the backend's network identity in the buffer layouts the program builds.
#include "platform/pc/net_shell.h"
#include "platform/internal.h"
#include "platform/pc/codepage.h"

#include <cstring>

namespace {

constexpr uint8_t ConnectionNumber = 1;
constexpr uint8_t CompletionOk = 0;
constexpr uint8_t CompletionFailed = 0xFF;
constexpr uint8_t LevelSupervisor = 0x33;
constexpr uint8_t LevelUser = 0x31;
constexpr size_t NameField = 48;          // zero-terminated, so 47 characters at most

uint16_t Word(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

void PutIdHighFirst(uint8_t* p, uint32_t id) {
    p[0] = uint8_t(id >> 24);
    p[1] = uint8_t(id >> 16);
    p[2] = uint8_t(id >> 8);
    p[3] = uint8_t(id);
}

// The login name in the code page; a character it lacks shows as '?'.
std::string NameBytes(const std::string& utf8) {
    std::string bytes;
    size_t i = 0;
    while (i < utf8.size() && bytes.size() < NameField - 1) {
        char32_t u;
        uint8_t c;
        if (!DecodeUtf8(utf8, i, u)) { ++i; u = U'?'; }
        if (u == 0) break;
        bytes += UnicodeToCodePage(u, c) ? char(c) : '?';
    }
    return bytes;
}

} // namespace

uint8_t NetConnectionNumber() { return BackendNetworkIdentity().present ? ConnectionNumber : 0; }

uint8_t NetRequest(const uint8_t* request, uint8_t* reply) {
    NetIdentity id = BackendNetworkIdentity();
    if (!id.present || !request || !reply) return CompletionFailed;
    uint16_t requestLength = Word(request), replyRoom = Word(reply);
    if (requestLength < 1) return CompletionFailed;
    switch (request[2]) {
    case 0x16: {
        // Connection information: only our own connection is known here.
        if (requestLength < 2 || replyRoom < 62 || request[3] != ConnectionNumber)
            return CompletionFailed;
        PutIdHighFirst(reply + 2, id.objectId);
        reply[6] = 0x00;                  // object type 1, a user, high byte first
        reply[7] = 0x01;
        std::memset(reply + 8, 0, NameField);
        std::string name = NameBytes(id.userName);
        std::memcpy(reply + 8, name.data(), name.size());
        return CompletionOk;
    }
    case 0x46:
        if (replyRoom < 5) return CompletionFailed;
        reply[2] = id.supervisor ? LevelSupervisor : LevelUser;
        PutIdHighFirst(reply + 3, id.objectId);
        return CompletionOk;
    default:
        return CompletionFailed;
    }
}
