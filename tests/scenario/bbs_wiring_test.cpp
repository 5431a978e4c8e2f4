// How the door fits the BBS it runs under: where the caller is, what is
// refused at start-up, the sysop's shell, inactivity at every prompt and
// the sysop's log.
#include <gtest/gtest.h>

#include "app/door.h"
#include "support/door_files.h"
#include "support/open_kit.h"
#include "support/sysop_keys.h"
#include "support/visit_run.h"

namespace dw::test {
namespace {

bool logged(const SimulatedPlatform& machine, const std::string& line) {
    for (const std::string& entry : machine.logLines) {
        if (entry == line) return true;
    }
    return false;
}

TEST(BbsWiring, CallerOnStandardIoThoughTheDropFileSaysLocal) {
    Node node;
    node.machine.files["/bbs/door32.sys"] = door32Sys("0", "9", "JOHN SMITH");
    node.machine.callerWhenIdle("4");
    DoorOptions options;
    options.callerOnStandardIo = true;
    Door door(node.machine, "/bbs/door32.sys", options);
    EXPECT_EQ(door.run(), 0);
    EXPECT_EQ(node.machine.openedLink().kind, LinkRequest::Kind::StandardIo);
    EXPECT_FALSE(node.machine.openedLink().telnet);
    EXPECT_NE(node.count("Returning you to"), 0u);  // a remote caller, not local mode
}

// What a BBS hands over decides where a DOOR32.SYS caller of comm type 0
// is: WWIV's socket mode (the live socket on line 2, no terminal on
// standard input) a telnet caller on it; nothing at all a start that ends at
// once with the one line that names the fix.
TEST(BbsWiring, CommTypeZeroByWhatTheBbsHandedOver) {
    const std::string nobody =
        "ERROR: local mode, but neither standard input nor output is a terminal: nobody can play. Start the door "
        "with --caller=stdio where the BBS connects its caller to them.";
    struct Case {
        const char* name;
        Handover handed;
        bool callerOnSocket;
        std::string error;
    };
    const Case cases[] = {
        {"WwivSocketMode", {false, false, true}, true, ""},
        {"NothingAttached", {false, false, false}, false, nobody},
        {"AConsole", {true, true, true}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node node;
        node.machine.handed = c.handed;
        node.machine.files["/bbs/door32.sys"] = door32Sys("0", "9", "JOHN SMITH");
        node.machine.callerWhenIdle("4");
        Door door(node.machine, "/bbs/door32.sys");
        EXPECT_EQ(door.run(), 0);
        if (c.callerOnSocket) {
            EXPECT_EQ(node.machine.openedLink().kind, LinkRequest::Kind::Descriptor);
            EXPECT_EQ(node.machine.openedLink().number, 9);
            EXPECT_TRUE(node.machine.openedLink().telnet);
            EXPECT_NE(node.count("Returning you to"), 0u);
        } else {
            EXPECT_FALSE(node.machine.linkOpen());
            EXPECT_EQ(node.machine.openedPort(), -1);
        }
        if (c.error.empty()) continue;
        EXPECT_EQ(node.machine.logLines, std::vector<std::string>{"2026-12-17 10:00:00 /node John Smith: " + c.error});
        EXPECT_EQ(node.machine.callerReceived(), "");
        EXPECT_EQ(node.machine.files.count("DUCTW.DAT"), 0u);
        EXPECT_EQ(node.machine.elapsedMillis(), 0);
    }
}

// Nothing reaches the caller and no score file is made; the sysop reads why
// on the console and in the log.
TEST(BbsWiring, StartUpRefusalsTellTheSysop) {
    struct Case {
        std::string dropFile;
        std::string contents;
        std::string linkFailure;
        std::string error;
    };
    const Case cases[] = {
        {"/bbs/DOOR32.SYS", door32Sys("2", "9", "JOHN SMITH"), "descriptor 9 is not open",
         "ERROR: the caller's connection cannot be opened: descriptor 9 is not open."},
        {"/bbs/DOOR.SYS", doorSys("JOHN SMITH", "60", "GR"), "/dev/ttyUSB0: No such file or directory",
         "ERROR: the caller's connection cannot be opened: /dev/ttyUSB0: No such file or directory."},
        {"/bbs/EXITINFO.BBS", doorSys("JOHN SMITH", "60", "GR"), "",
         "ERROR: /BBS/EXITINFO.BBS not found or BBS type not recognized."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Node node;
        node.machine.files[c.dropFile] = c.contents;
        node.machine.linkFailure = c.linkFailure;
        DoorOptions options;
        options.serialDevice = "/dev/ttyUSB0";
        Door door(node.machine, c.dropFile, options);
        EXPECT_EQ(door.run(), 0);
        EXPECT_EQ(node.machine.callerReceived(), "");
        EXPECT_EQ(node.machine.files.count("DUCTW.DAT"), 0u);
        EXPECT_EQ(screenRow(node.machine.presentedScreen(), 2, 1, static_cast<int>(c.error.size())), c.error);
        const std::string caller = c.linkFailure.empty() ? "" : " John Smith";
        EXPECT_TRUE(logged(node.machine, "2026-12-17 10:00:00 /node" + caller + ": " + c.error));
    }
}

TEST(BbsWiring, ReadOnlyNodeFolderWarnsAndPlayGoesOn) {
    Node node;
    node.machine.readOnlyFolder = true;
    const std::string warning =
        "WARNING: the node folder /node cannot be written (Read-only file system): no score will be saved.";
    EXPECT_EQ(node.call({"4"}), 0);
    EXPECT_NE(node.count("Returning you to"), 0u);
    EXPECT_TRUE(logged(node.machine, "2026-12-17 10:00:00 /node John Smith: " + warning));
    bool shown = false;
    for (const std::string& row : node.machine.statusRowHistory()) {
        shown = shown || row.find(warning.substr(0, 78)) != std::string::npos;
    }
    EXPECT_TRUE(shown);
}

// Alt-J at the ANSI warning, the first key wait with live hot keys.
TEST(BbsWiring, TheShellRunsOnlyWhenTheSysopAllowedIt) {
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "--sysop-shell" : "no option");
        Node node;
        node.machine.files["/bbs/DOOR.SYS"] = doorSys("JOHN SMITH", "30", "NG");
        node.machine.localKeyWhenIdle(kAltJKey);
        node.machine.callerWhenIdle("l");
        DoorOptions options;
        options.sysopShell = allowed;
        Door door(node.machine, "/bbs/DOOR.SYS", options);
        EXPECT_EQ(door.run(), 0);
        EXPECT_EQ(node.machine.shellCount(), allowed ? 1 : 0);
        EXPECT_EQ(node.count("The Sysop has shelled to DOS..."), allowed ? 1u : 0u);
        bool told = false;
        for (const std::string& row : node.machine.statusRowHistory()) {
            told = told || row.find("The shell is off: start the door with --sysop-shell to allow it.") !=
                               std::string::npos;
        }
        EXPECT_EQ(told, !allowed);
    }
}

// A BBS that says local may be relaying its caller to the door's console:
// there the shell stays off even with --sysop-shell. Started by hand, with
// no drop file, the console is the sysop's.
TEST(BbsWiring, LocalModeFromABbsOffersNoShell) {
    for (const bool fromBbs : {false, true}) {
        SCOPED_TRACE(fromBbs ? "DOOR32.SYS comm type 0" : "no drop file");
        Node node;
        node.machine.files["/bbs/door32.sys"] = door32Sys("0", "0", "JOHN SMITH");
        // Alt-J at the instructions' key wait; the menu's poll takes no hot key.
        node.machine.localTextWhenIdle("1");
        node.machine.localKeyWhenIdle(kAltJKey);
        node.machine.localTextWhenIdle(" ");
        node.machine.localTextWhenIdle("4");
        DoorOptions options;
        options.sysopShell = true;
        Door door(node.machine, fromBbs ? "/bbs/door32.sys" : "", options);
        EXPECT_EQ(door.run(), 0);
        EXPECT_EQ(node.machine.shellCount(), fromBbs ? 0 : 1);
        bool told = false;
        for (const std::string& row : node.machine.statusRowHistory()) {
            told = told || row == std::string(8, ' ') + "The shell is off: a BBS in local mode may relay this console." +
                               std::string(2, ' ') + " 60 min. ";
        }
        EXPECT_EQ(told, fromBbs);
    }
}

// A silent caller at a polling prompt is warned after 90 s and hung up
// after 120 s, then the call is saved and ends at once.
TEST(BbsWiring, InactivityAtTheMenuAndThePlacingPrompts) {
    struct SilentAt {
        std::vector<std::string> keys;
        const char* flags;  // row 3's day flags afterwards
    } cases[] = {
        {{}, "00000000"},  // the menu, before any load: nothing saved, the day stays open
        {{"3"}, "00002000"},  // in a load: saved, today counts as played
        {{"3", "b"}, "00002000"},
        {{"3", "b", "0"}, "00002000"},
    };
    for (const SilentAt& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        Node node;
        EXPECT_EQ(node.call(c.keys), 0);
        EXPECT_EQ(node.count("\a\r\n\r\n**** Warning - User inactivity timeout in 30 seconds.\r\n"), 1u);
        EXPECT_EQ(node.count("\r\n**** User inactivity timeout, Hanging Up...\r\n"), 1u);
        EXPECT_GT(node.machine.elapsedMillis(), 120'000);
        EXPECT_LT(node.machine.elapsedMillis(), 135'000);
        EXPECT_EQ(node.table().row(3).dayFlags, c.flags);
        EXPECT_EQ(node.machine.logLines.back().substr(20),
                  "/node John Smith: inactivity: the caller was hung up after 120 seconds");
    }
}

TEST(BbsWiring, ForcedEndsAreLogged) {
    Node node;
    node.machine.files["/bbs/DOOR.SYS"] = doorSys("JOHN SMITH", "60", "GR");
    for (const char* key : {"3", "b"}) node.machine.callerWhenIdle(key);
    node.machine.carrierDropWhenIdle();
    Door door(node.machine, "/bbs/DOOR.SYS");
    EXPECT_EQ(door.run(), 0);
    ASSERT_EQ(node.machine.logLines.size(), 1u);  // seen again after the save, logged once
    EXPECT_EQ(node.machine.logLines.back().substr(20), "/node John Smith: carrier lost: the caller hung up");
}

}  // namespace
}  // namespace dw::test
