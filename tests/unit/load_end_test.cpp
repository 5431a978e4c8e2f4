/*
 * Runs the decision made at the end of a day's play over a table of visits and compares both the
 * step returned and what the call changes in the visit. The turns left, the play state, the day's
 * total, the loads so far and an unsaved earlier day decide together.
 */
#include <gtest/gtest.h>

#include "screens/load_end.h"

namespace dw::test {
namespace {

// Offering another day uses a turn, so 7 becomes 6. A last turn with points scored is used up
// without asking: 1 becomes 0 and the state becomes Stopped. Counts of 0 or less stay as they are.
TEST(LoadEnd, DayEndSteps) {
    struct Case {
        int turnsPerCall;
        PlayEndState state;
        std::int32_t dayTotal;
        int loadsToday;
        DayEndStep step;
        int turnsAfter;
        PlayEndState stateAfter;
        bool earlierDayUnsaved = false;
    } cases[] = {
        {0, PlayEndState::LimitReached, 50, 3, DayEndStep::EndOfPlay, 0, PlayEndState::LimitReached},
        {-1, PlayEndState::LimitReached, 50, 3, DayEndStep::EndOfPlay, -1, PlayEndState::LimitReached},
        {3, PlayEndState::Stopped, 50, 1, DayEndStep::EndOfPlay, 3, PlayEndState::Stopped},  // a quit never offers a day
        {2, PlayEndState::LimitReached, 0, 1, DayEndStep::AfterSave, 2, PlayEndState::LimitReached},
        {1, PlayEndState::LimitReached, 75, 1, DayEndStep::EndOfPlay, 0, PlayEndState::Stopped},  // 1: never asked
        {2, PlayEndState::LimitReached, 0, 2, DayEndStep::AskAnotherDay, 1, PlayEndState::LimitReached},
        {7, PlayEndState::LimitReached, 25, 1, DayEndStep::AskAnotherDay, 6, PlayEndState::LimitReached},
        // A made-up day scoring nothing after a day of this call: that day is saved.
        {1, PlayEndState::LimitReached, 0, 1, DayEndStep::SilentSave, 1, PlayEndState::LimitReached, true},
        {3, PlayEndState::LimitReached, 0, 2, DayEndStep::AskAnotherDay, 2, PlayEndState::LimitReached, true},
        {2, PlayEndState::Stopped, 0, 1, DayEndStep::EndOfPlay, 2, PlayEndState::Stopped, true},
    };
    for (const Case& c : cases) {
        VisitValues visit;
        visit.turnsPerCall = c.turnsPerCall;
        visit.earlierDayUnsaved = c.earlierDayUnsaved;
        visit.playEndState = c.state;
        // Must come before the two checks below, which read the visit this call may have changed.
        EXPECT_EQ(dayEndStep(visit, c.dayTotal, c.loadsToday), c.step) << c.turnsPerCall;
        EXPECT_EQ(visit.turnsPerCall, c.turnsAfter) << c.turnsPerCall;
        EXPECT_EQ(visit.playEndState, c.stateAfter) << c.turnsPerCall;
    }
}

}  // namespace
}  // namespace dw::test
