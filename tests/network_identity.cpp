// The network identity: user name, identifier and rights through the network shell, the
// network drive, and the date and time stamp.
#include <gtest/gtest.h>

#include <string>

#include "network/identity.h"
#include "platform/headless/headless.h"
#include "base/texts.h"
#include "shell/program.h"

namespace {
// Puts a simulated network in place for one scope. The destructor sets a default NetIdentity, not
// the one that stood before, so scopes must not be nested.
struct NetworkScope {
    explicit NetworkScope(const NetIdentity& n) { HeadlessSetNetwork(n); }
    ~NetworkScope() { HeadlessSetNetwork(NetIdentity{}); }
};
} // namespace

// The texts are descrambled before the table because its first row calls GetMessage(40) while it
// is built. That row also has supervisor and remote set, yet expects both answers false. A
// 60-character name is expected cut to 47, and the nine bytes with a zero inside, kept by the
// explicit length, end as "novak".
TEST(NetworkIdentity, NameIdentifierAndRights) {
    DescrambleTexts();
    ProgramDir = "/tmp/";
    struct Case {
        bool present; std::string user; uint32_t id; bool supervisor; bool remote;
        std::string name; std::string userId; bool onNetwork; bool isSupervisor;
    } cases[] = {
        {false, "novak", 0x001A2B3C, true, true, GetMessage(40), "", false, false},   // no shell
        {true, "novak", 0x001A2B3C, false, false, "novak", "001A2B3C", false, false},
        {true, "spravce", 0xFFFFFFFF, true, true, "spravce", "FFFFFFFF", true, true},
        {true, "host", 0x00000001, false, true, "host", "00000001", true, false},     // level 31h
        {true, std::string(47, 'a'), 7, false, false, std::string(47, 'a'), "00000007", false, false},
        {true, std::string(60, 'b'), 7, false, false, std::string(47, 'b'), "00000007", false, false},
        {true, std::string("novak\0ova", 9), 0x00010203, false, false, "novak", "00010203", false, false},  // up to the zero
    };
    for (const Case& c : cases) {
        NetIdentity n;
        n.present = c.present;
        n.userName = c.user;
        n.objectId = c.id;
        n.supervisor = c.supervisor;
        n.remote = c.remote;
        // Lives to the end of the pass, so every check below sees this row's network and the next
        // row starts from the default.
        NetworkScope scope(n);
        EXPECT_EQ(GetNetworkUserName(), c.name) << c.user;
        // Identifier as eight upper-case hex digits with leading zeros: 7 gives "00000007".
        EXPECT_EQ(UserId, c.userId) << c.user;
        EXPECT_EQ(NetWarePresent, c.present) << c.user;
        EXPECT_EQ(IsRemoteDrive(), c.onNetwork) << c.user;
        EXPECT_EQ(HasSupervisorRights(), c.isSupervisor) << c.user;
    }
}

// One-digit parts get a leading zero, so 5 March 1996, 9:07:03 reads "05.03.1996 09:07:03".
TEST(NetworkIdentity, DateTimeTextPadsDayMonthAndTime) {
    struct Case { int y, mo, d, h, mi, s; const char* text; } cases[] = {
        {1996, 3, 5, 9, 7, 3, "05.03.1996 09:07:03"},
        {2026, 12, 22, 23, 59, 58, "22.12.2026 23:59:58"},
        {2000, 1, 1, 0, 0, 0, "01.01.2000 00:00:00"},
    };
    for (const Case& c : cases) {
        HeadlessSetWallClock(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(DateTimeText(), c.text);
    }
}
