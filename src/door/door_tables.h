#pragma once
// The game's side of the kit's two tables: every text and setting the kit
// reads, and the markers start-up writes into the status banner.
#include <string>

#include "door/caller_info.h"
#include "term/kit_tables.h"

namespace dw {

// The texts, with the caller's details (userName already proper-cased).
DoorTexts buildDoorTexts(const CallerInfo& caller);
DoorSettings buildDoorSettings();

// "(ASCII)", " (ANSI)" or "  (AVT)" by the graphics flag as text; blanks for
// any other flag.
std::string emulationMarker(const std::string& graphicsFlag);
// The multitasker's name as the banner shows it.
std::string environmentMarker(int multitasker);
// Writes both markers into the banner, entry 24, at columns 66 and 74.
void writeBannerMarkers(DoorTexts& texts, const std::string& graphicsFlag, int multitasker);

}  // namespace dw
