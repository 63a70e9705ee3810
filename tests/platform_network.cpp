// The network shell's answers in the program's buffer layouts, and the real station's
// identity on a local disk.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/headless/headless.h"
#include "platform/internal.h"
#include "platform/pc/net_shell.h"
#include "tests/test_support.h"

namespace {

// Holds a station identity for one scope. The destructor puts the empty identity back even when a
// failed ASSERT leaves the test early, so later tests do not inherit a network.
struct NetworkScope {
    explicit NetworkScope(const NetIdentity& n) { HeadlessSetNetwork(n); }
    ~NetworkScope() { HeadlessSetNetwork(NetIdentity{}); }
};

// Sub-function 16h as the program asks it: request 2, 16h, connection; reply room 62.
uint8_t AskConnection(uint8_t connection, uint8_t reply[64], uint16_t room = 62) {
    uint8_t request[4] = {2, 0, 0x16, connection};
    // The 0xEE fill makes bytes the call never wrote show up in the comparisons. The name field,
    // bytes 8 to 55, is zeroed instead, so that Name() reads "" after a refused request.
    std::memset(reply, 0xEE, 64);
    // Length words are low byte first and do not count themselves: 62 is stored as 3E 00 and
    // covers the rest of the 64 bytes.
    reply[0] = uint8_t(room);
    reply[1] = uint8_t(room >> 8);
    std::memset(reply + 8, 0, 48);
    return NetRequest(request, reply);
}

// Asks sub-function 46h; the reply room of 5 is one level byte at offset 2 and the four id bytes
// at 3 to 6.
uint8_t AskLevel(uint8_t reply[7], uint16_t room = 5) {
    uint8_t request[3] = {1, 0, 0x46};
    std::memset(reply, 0xEE, 7);
    reply[0] = uint8_t(room);
    reply[1] = uint8_t(room >> 8);
    reply[2] = 0;
    return NetRequest(request, reply);
}

// The length is bounded by the 48-byte field, so a name without its closing zero cannot run past
// the reply.
std::string Name(const uint8_t reply[64]) {
    return std::string(reinterpret_cast<const char*>(reply + 8), strnlen(reinterpret_cast<const char*>(reply + 8), 48));
}

} // namespace

TEST(NetShell, ConnectionInformationAndLevel) {
    struct Case { std::string user; uint32_t id; bool supervisor; std::string name; uint8_t level; } cases[] = {
        {"novak", 0x001A2B3C, false, "novak", 0x31},
        {"root", 0, true, "root", 0x33},
        {"jiří", 0xFFFFFFFF, false, "ji\xa9\xa1", 0x31},                 // code-page letters
        {"user€x", 1000, false, "user?x", 0x31},                        // not in the code page
        {std::string(47, 'a'), 7, false, std::string(47, 'a'), 0x31},   // fills the field
        {std::string(60, 'b'), 7, false, std::string(47, 'b'), 0x31},   // cut to it
    };
    for (const Case& c : cases) {
        NetIdentity n;
        n.present = true;
        n.userName = c.user;
        n.objectId = c.id;
        n.supervisor = c.supervisor;
        NetworkScope scope(n);
        ASSERT_EQ(NetConnectionNumber(), 1);
        uint8_t reply[64];
        ASSERT_EQ(AskConnection(1, reply), 0) << c.user;
        // The id goes out high byte first, unlike the length words: 0x001A2B3C becomes 00 1A 2B
        // 3C.
        EXPECT_EQ(reply[2], uint8_t(c.id >> 24));
        EXPECT_EQ(reply[3], uint8_t(c.id >> 16));
        EXPECT_EQ(reply[4], uint8_t(c.id >> 8));
        EXPECT_EQ(reply[5], uint8_t(c.id));
        EXPECT_EQ(Name(reply), c.name);
        // Byte 55 is the last of the field, which leaves 47 characters for the name: 60 letters
        // are cut to 47.
        EXPECT_EQ(reply[55], 0) << "the name field ends with a zero";
        EXPECT_EQ(reply[0], 62) << "the length word stays";
        uint8_t level[7];
        ASSERT_EQ(AskLevel(level), 0);
        // The level is 0x33 for a supervisor and 0x31 for any other user in the table.
        EXPECT_EQ(level[2], c.level) << c.user;
        EXPECT_EQ(level[3], uint8_t(c.id >> 24));
        EXPECT_EQ(level[6], uint8_t(c.id));
    }
}

TEST(NetShell, RefusesWhatItCannotAnswer) {
    {
        // The inner block ends this scope before the next identity is set; its destructor would
        // otherwise not run until the end of the test.
        NetworkScope none{NetIdentity{}};
        uint8_t reply[64];
        EXPECT_EQ(NetConnectionNumber(), 0);
        EXPECT_NE(AskConnection(1, reply), 0);
        EXPECT_EQ(Name(reply), "") << "nothing written without a network";
    }
    NetIdentity n;
    n.present = true;
    n.userName = "novak";
    NetworkScope scope(n);
    uint8_t reply[64], level[7];
    EXPECT_NE(AskConnection(2, reply), 0) << "another station's connection";
    EXPECT_NE(AskConnection(1, reply, 10), 0) << "reply too small for the name";
    EXPECT_NE(AskLevel(level, 2), 0);
    uint8_t other[4] = {2, 0, 0x17, 1};
    EXPECT_EQ(NetRequest(other, reply), 0xFF);
    // A length word of 0 declares no sub-function, so the 46h behind it must not be answered.
    uint8_t empty[3] = {0, 0, 0x46};
    EXPECT_EQ(NetRequest(empty, level), 0xFF);
}

TEST(HostIdentity, LocalDiskIsNoNetwork) {
    // The scratch directory lies on a local file system on any build machine.
    NetIdentity id = HostNetworkIdentity(MakeScratchDir());
    EXPECT_FALSE(id.present);
    EXPECT_FALSE(id.remote);
    EXPECT_FALSE(id.supervisor);
    // A directory that does not exist yields no network either, rather than an error.
    EXPECT_FALSE(HostNetworkIdentity("/no/such/directory/").present);
}
