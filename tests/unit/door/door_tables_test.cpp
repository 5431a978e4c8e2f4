/*
 * Checks the door's numbered texts and settings, and the banner line into which writeBannerMarkers
 * puts the graphics and multitasker markers.
 */
#include <gtest/gtest.h>

#include "door/door_tables.h"

namespace dw::test {
namespace {

TEST(DoorTables, CallerDetailsAndFixedTexts) {
    // The values go in by position and all differ, so a text filled from the wrong field shows.
    CallerInfo caller{"", DropFileKind::DoorSys, "Mary-Ann Smith", "Here", "9600 Baud", "2", "1", "45", {}};
    const DoorTexts t = buildDoorTexts(caller);
    EXPECT_EQ(t[3], "\r\nHello Mary-Ann Smith, this is the Sysop.\r\n");
    EXPECT_EQ(t[2], "\xfe ESC to End Chat Mode\r\n");
    EXPECT_EQ(t[19], "\r\n\r\n**** Time Limit Exceeded. Call Back Tomorrow ****\r\n\r\n");
    EXPECT_EQ(t[20], "More Y/N ? ");
    EXPECT_EQ(t[23], std::string(12, '\b'));
    EXPECT_EQ(t[24].size(), 80u);
    EXPECT_EQ(t[30], "Mary-Ann Smith");
    EXPECT_EQ(t[31], "Here");
    EXPECT_EQ(t[32], "9600 Baud");
    EXPECT_EQ(t[33], "2");
    EXPECT_EQ(t[34], "1");
    EXPECT_EQ(t[35], "45");
}

TEST(DoorTables, Settings) {
    const DoorSettings s = buildDoorSettings();
    // Entries count from 1 and the array from 0: entry 18 is compared with expected[17], which is
    // 42.
    const int expected[] = {55, 15, 120, 18, 72, 23, 1, 47, 1, 0, 23, 0, 0, 1, 0, 0, 1, 42, 1, 1};
    for (int entry = 1; entry <= 20; ++entry) EXPECT_EQ(s[entry], expected[entry - 1]) << entry;
}

TEST(DoorTables, BannerMarkers) {
    // Flag 9 shows the marker of flag 2, an empty or negative flag shows none, and multitasker 7
    // shows (DOS) as 0 does.
    struct Case {
        const char* flag;
        int multitasker;
        const char* tail;  // columns 66 to 80
    } cases[] = {
        {"0", 0, "(ASCII)  (DOS) "}, {"1", 1, " (ANSI)  (WIN) "}, {"2", 2, "  (AVT)   (DV) "},
        {"9", 3, "  (AVT) (DDOS) "}, {"", 4, "         (PCM) "}, {"-1", 5, "        (OS/2) "},
        {"1", 7, " (ANSI)  (DOS) "},
    };
    for (const Case& c : cases) {
        // Built afresh for each case, since the markers are written into the texts passed in.
        DoorTexts t = buildDoorTexts(CallerInfo{});
        writeBannerMarkers(t, c.flag, c.multitasker);
        EXPECT_EQ(t[24].substr(65), c.tail) << c.flag << " " << c.multitasker;
        EXPECT_EQ(t[24].substr(0, 57), " Fernbright Doors                      Ductwright v 6.17 ");
    }
}

}  // namespace
}  // namespace dw::test
