/*
 * Checks how a text list of trusted BBSes is read, and how a caller's address, SSH account and
 * server user name are then matched against it. Both tests parse the same sample text: the first
 * looks at the entries and problem messages that come out, the second hands the parsed list to
 * vouchFor and compares the four fields of its answer. A change to the sample can therefore shift
 * line numbers in the first test and verdicts in the second.
 */
#include "login/trusted_bbses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dw {
namespace {

constexpr const char* kFile =
    "# the door server's BBSes\n"
    "DW | Ductwright Central | 127.0.0.2 10.9.0.0/16\r\n"
    "\n"
    "ab1 | Abbey Road | 127.0.0.3 2001:db8:7::/48\n"
    "TWO | Second on Abbey's line | 127.0.0.3\n"
    "SSHB | Tunnelled | SSH account dw-sshb\n"
    "BAD TAG | x | 127.0.0.9\n"
    "TOOLONGTAG | x | 127.0.0.9\n"
    "NONAME || 127.0.0.9\n"
    "NOADDR | x | \n"
    "WRONG | x | 127.0.0.300\n"
    "SSH | x | SSH account \n";

TEST(TrustedBbses, TheFileAndItsBadLines) {
    const TrustedBbsList list = parseTrustedBbses(kFile);
    std::vector<std::string> tags;
    // Joining the three fields lets one comparison cover them and the order of the entries. A BBS
    // listed by address has no SSH account, so its string ends in a bare =.
    for (const TrustedBbs& bbs : list.bbses) tags.push_back(bbs.tag + "=" + bbs.name + "=" + bbs.sshAccount);
    EXPECT_EQ(tags, (std::vector<std::string>{"DW=Ductwright Central=", "AB1=Abbey Road=",
                                              "TWO=Second on Abbey's line=", "SSHB=Tunnelled=dw-sshb"}));
    // Each line fails in its own way: a space in the tag, a tag of ten letters, an empty name, no
    // address, an octet above 255, an SSH account without a name.
    EXPECT_EQ(list.problems, (std::vector<std::string>{
                                 "DUCTW.BBS line 7 is not TAG | NAME | ADDRESSES or SSH account NAME: left out",
                                 "DUCTW.BBS line 8 is not TAG | NAME | ADDRESSES or SSH account NAME: left out",
                                 "DUCTW.BBS line 9 is not TAG | NAME | ADDRESSES or SSH account NAME: left out",
                                 "DUCTW.BBS line 10 is not TAG | NAME | ADDRESSES or SSH account NAME: left out",
                                 "DUCTW.BBS line 11 is not TAG | NAME | ADDRESSES or SSH account NAME: left out",
                                 "DUCTW.BBS line 12 is not TAG | NAME | ADDRESSES or SSH account NAME: left out",
                             }));
}

TEST(TrustedBbses, WhoIsVouchedFor) {
    const TrustedBbsList list = parseTrustedBbses(kFile);
    // The first three fields are the input and the last four the expected answer. A vouched caller
    // has no log line; a refused one has an empty tag and name.
    struct Case {
        const char* address;
        const char* ssh;
        const char* serverUser;
        bool vouched;
        const char* tag;
        const char* name;
        const char* logLine;
    };
    const Case cases[] = {
        {"127.0.0.2", "", "[DW]Ann", true, "DW", "Ann", ""},
        {"127.0.0.2", "", "[dw]Ann", true, "DW", "Ann", ""},
        {"127.0.0.2", "", "DWAnn", true, "DW", "Ann", ""},
        {"127.0.0.2", "", "Ann", true, "DW", "Ann", ""},
        {"10.9.200.1", "", "[DW]Bob Smith", true, "DW", "Bob Smith", ""},
        {"127.0.0.3", "", "[AB1]Ann", true, "AB1", "Ann", ""},
        {"127.0.0.3", "", "TWOAnn", true, "TWO", "Ann", ""},
        {"2001:db8:7:1::5", "", "[ab1]Cy", true, "AB1", "Cy", ""},
        {"127.0.0.1", "dw-sshb", "[SSHB]Di", true, "SSHB", "Di", ""},
        {"127.0.0.1", "dw-sshb", "Di", true, "SSHB", "Di", ""},
        // An address no BBS lists.
        {"127.0.0.4", "", "[DW]Ann", false, "", "", "rlogin refused: 127.0.0.4 is no trusted BBS"},
        {"10.10.0.1", "", "Ann", false, "", "", "rlogin refused: 10.10.0.1 is no trusted BBS"},
        {"", "", "Ann", false, "", "", "rlogin refused:  is no trusted BBS"},
        // A listed tag from another BBS's address.
        {"127.0.0.2", "", "[AB1]Ann", false, "", "", "rlogin refused: tag AB1 is not the tag of 127.0.0.2"},
        {"127.0.0.3", "", "[SSHB]Ann", false, "", "", "rlogin refused: tag SSHB is not the tag of 127.0.0.3"},
        {"127.0.0.2", "", "[NOPE]Ann", false, "", "", "rlogin refused: tag NOPE is not the tag of 127.0.0.2"},
        {"127.0.0.2", "", "[]Ann", false, "", "", "rlogin refused: no tag in the server user name from 127.0.0.2"},
        {"127.0.0.2", "", "[DW Ann", false, "", "", "rlogin refused: no tag in the server user name from 127.0.0.2"},
        {"127.0.0.3", "", "Ann", false, "", "",
         "rlogin refused: no tag in the server user name from 127.0.0.3, which more than one BBS calls from"},
        // The SSH account is the identity: its address alone is nobody's.
        {"127.0.0.1", "", "[SSHB]Di", false, "", "", "rlogin refused: 127.0.0.1 is no trusted BBS"},
        {"127.0.0.9", "dw-other", "[DW]Di", false, "", "",
         "rlogin refused: 127.0.0.9 (SSH account dw-other) is no trusted BBS"},
        {"127.0.0.1", "dw-other", "[SSHB]Di", false, "", "",
         "rlogin refused: 127.0.0.1 (SSH account dw-other) is no trusted BBS"},
        // A listed address is the BBS's, whoever made the connection there.
        {"127.0.0.2", "dw-other", "[DW]Di", true, "DW", "Di", ""},
        {"127.0.0.2", "dw-sshb", "[SSHB]Di", true, "SSHB", "Di", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " " + c.serverUser);
        const Vouching v = vouchFor(list, c.address, c.ssh, c.serverUser);
        EXPECT_EQ(v.vouched, c.vouched);
        EXPECT_EQ(v.tag, c.tag);
        EXPECT_EQ(v.name, c.name);
        EXPECT_EQ(v.logLine, c.logLine);
    }
}

}  // namespace
}  // namespace dw
