/*
 * Builds the text and setting tables and fills in the banner's two markers. The banner is laid out
 * first as 80 blanks with fixed text written over them, and buildDoorTexts stores it with both
 * marker fields still blank. writeBannerMarkers then overwrites those fields in place, so it needs
 * a table that buildDoorTexts has already filled. Every marker has a fixed width, which keeps the
 * banner at 80 columns.
 */
#include "door/door_tables.h"

#include <array>

#include "ductwright_version.h"

namespace dw {

namespace {

constexpr const char* kCrLf = "\r\n";

// The 80-column banner before the markers are written into it.
std::string plainBanner() {
    std::string banner(80, ' ');
    banner.replace(1, 16, "Fernbright Doors");
    const std::string game = std::string("Ductwright v ") + kVersion;
    // Replacing exactly as many blanks as the text is long keeps the length at 80. The title
    // starts at offset 39 and the first marker at 65, so a version longer than 13 characters would
    // be partly overwritten.
    banner.replace(39, game.size(), game);
    return banner;
}

}  // namespace

DoorTexts buildDoorTexts(const CallerInfo& caller) {
    DoorTexts t;
    t[1] = std::string("\x0c") + kCrLf + kCrLf + "Sysop Chat Mode Entered...";
    t[2] = std::string("\xfe") + " ESC to End Chat Mode" + kCrLf;
    t[3] = std::string(kCrLf) + "Hello " + caller.userName + ", this is the Sysop." + kCrLf;
    t[4] = "";
    t[5] = "";
    t[6] = std::string(kCrLf) + kCrLf + "Sysop Chat Mode Ended." + kCrLf;
    t[7] = std::string(kCrLf) + kCrLf + "**** Warning - User inactivity timeout in 30 seconds.";
    t[8] = std::string(kCrLf) + "**** User inactivity timeout, Hanging Up...";
    t[9] = "ERROR: ";
    t[10] = std::string("\x0c") + "Press S to Stop or P to Pause" + kCrLf;
    t[11] = std::string("\x0c") + "Press P to Pause" + kCrLf;
    t[12] = "P";
    t[13] = "S";
    t[14] = " Hanging Up...";
    t[15] = "No Carrier, Communication Lost.";
    t[16] = std::string(kCrLf) + kCrLf + "Data file not found." + kCrLf;
    t[17] = "  Returning to BBS...";
    t[18] = "Exceeded  ";
    t[19] = std::string(kCrLf) + kCrLf + "**** Time Limit Exceeded. Call Back Tomorrow ****" + kCrLf + kCrLf;
    t[20] = std::string("More ") + "Y" + "/" + "N" + " ? ";
    t[21] = "Y";
    t[22] = "N";
    t[23] = std::string(12, '\x08');
    t[24] = plainBanner();
    t[25] = " Paused   ";
    t[26] = std::string(kCrLf) + "The Sysop has shelled to DOS...";
    t[27] = std::string("Sysop DOS Shell Function:") + kCrLf + kCrLf + "Type EXIT to return to door";
    t[28] = std::string(kCrLf) + "The Sysop has Returned from DOS, Thanks for Waiting!";
    t[29] = std::string(kCrLf) + "**** Warning: Less than 2 minutes remaining this call." + kCrLf;
    // The caller's fields are copied as they are now; a later change to the CallerInfo does not
    // reach the table.
    t[30] = caller.userName;
    t[31] = caller.location;
    t[32] = caller.baudText;
    t[33] = caller.portText;
    t[34] = caller.graphicsFlag;
    t[35] = caller.minutesLeft;
    t[36] = "Local Mode";
    t[37] = " min. ";
    return t;
}

DoorSettings buildDoorSettings() {
    constexpr std::array<std::int16_t, DoorSettings::kCount> kValues = {55, 15, 120, 18, 72, 23, 1, 47, 1, 0,
                                                                        23, 0,  0,   1,  0,  0,  1, 42, 1, 1};
    DoorSettings s;
    // Table entries count from 1 and the array from 0, so entry 3 takes the third value, 120.
    for (int entry = 1; entry <= DoorSettings::kCount; ++entry) s[entry] = kValues[static_cast<std::size_t>(entry - 1)];
    return s;
}

std::string emulationMarker(const std::string& graphicsFlag) {
    if (graphicsFlag == "0") return "(ASCII)";
    if (graphicsFlag == "1") return " (ANSI)";
    // This compares text, not numbers: "3" sorts after "2" and gives AVT, while "10" sorts before
    // it and gets blanks, as an empty flag does.
    if (graphicsFlag >= "2") return "  (AVT)";
    return std::string(7, ' ');
}

// Every result is six characters, padded on the left, to match the width writeBannerMarkers
// replaces; an unlisted number counts as DOS.
std::string environmentMarker(int multitasker) {
    switch (multitasker) {
        case 1: return " (WIN)";
        case 2: return "  (DV)";
        case 3: return "(DDOS)";
        case 4: return " (PCM)";
        case 5: return "(OS/2)";
        default: return " (DOS)";
    }
}

void writeBannerMarkers(DoorTexts& texts, const std::string& graphicsFlag, int multitasker) {
    // Offsets count from 0, so 65 is column 66. The replaced widths equal the marker lengths, so a
    // second call simply overwrites the first one's markers. A banner shorter than 65 characters
    // would make replace throw.
    texts[text::kBanner].replace(65, 7, emulationMarker(graphicsFlag));
    texts[text::kBanner].replace(73, 6, environmentMarker(multitasker));
}

}  // namespace dw
