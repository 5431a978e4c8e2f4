#pragma once
// The two ways the door abandons what it is doing.
namespace dw {

// The call is being left while the visit's leave event is armed: the visit loop
// catches it once, runs the game's leave handler and scores the play.
struct LeaveCall {};

// The program ends; the function that runs the door catches it, closes the
// link, restores the console and returns exit code 0.
struct DoorExit {};

}  // namespace dw
