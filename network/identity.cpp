// The network identity, asked of the network shell in its own request and reply layouts.
#include "network/identity.h"

#include <cstring>

#include "base/data_files.h"
#include "base/program_values.h"
#include "base/texts.h"
#include "platform/pc/dos.h"
#include "platform/pc/net_shell.h"

std::string UserId;
bool NetWarePresent = false;

namespace {
constexpr uint8_t ConnectionInformation = 0x16, AccessLevel = 0x46;
constexpr size_t ObjectNameField = 48;

std::string TwoDigits(unsigned value) {
    std::string text = std::to_string(value);
    return value < 10 ? "0" + text : text;
}
} // namespace

uint8_t NetWareRequest(const uint8_t* request, uint8_t* reply) {
    return NetRequest(request, reply);
}

std::string GetNetworkUserName() {
    NetWarePresent = false;
    UserId.clear();
    uint8_t connection = NetConnectionNumber();
    if (connection == 0) return GetMessage(MsgLocalPlayer);

    // Request: length 2, sub-function, connection. Reply: room 62, object ID high byte
    // first at 2, object type at 6, the zero-terminated name in the 48 bytes at 8.
    uint8_t request[4] = {2, 0, ConnectionInformation, connection};
    uint8_t reply[64] = {};
    reply[0] = 62;
    reply[1] = 0;
    std::memset(reply + 8, 0, ObjectNameField);
    if (NetWareRequest(request, reply) != 0) return GetMessage(MsgLocalPlayer);

    std::string name;
    for (size_t i = 0; i < UserNameLength && reply[8 + i] != 0; ++i) name += char(reply[8 + i]);

    const std::string digits = GetMessage(MsgIdentifierDigits);
    auto digit = [&](unsigned v) { return v < digits.size() ? digits[v] : '0'; };
    for (int i = 0; i < 4; ++i) {
        UserId += digit(reply[2 + i] >> 4);
        UserId += digit(reply[2 + i] & 0x0F);
    }
    NetWarePresent = true;
    return name;
}

bool IsRemoteDrive() {
    if (!NetWarePresent) return false;
    // The drive of the program's directory; exactly the remote bit, no other.
    uint16_t attributes = 0;
    return DosDriveAttributes(ProgramDir, attributes) && attributes == 0x1000;
}

bool HasSupervisorRights() {
    if (!NetWarePresent) return false;
    uint8_t request[3] = {1, 0, AccessLevel};
    uint8_t reply[7] = {5, 0, 0, 0, 0, 0, 0};
    return NetWareRequest(request, reply) == 0 && reply[2] == SupervisorLevel;
}

bool IsSupervisorOf(const std::string& name) {
    return IsSupervisor && IsPlainFileName(name) && DosOwnsRealPlace(ProgramDir + name);
}

std::string DateTimeText() {
    uint16_t year;
    uint8_t month, day, hour, minute, second;
    DosGetDate(year, month, day);
    std::string text = TwoDigits(day) + "." + TwoDigits(month) + "." + std::to_string(year) + " ";
    DosGetTime(hour, minute, second);
    return text + TwoDigits(hour) + ":" + TwoDigits(minute) + ":" + TwoDigits(second);
}
