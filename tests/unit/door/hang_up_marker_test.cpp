/*
 * Checks that hangUpMarkerPath puts exactly one slash between the folder and hangup.now, whether
 * or not the folder already ends in one, and gives no path when the folder is empty or unset.
 */
#include "door/hang_up_marker.h"

#include <gtest/gtest.h>

namespace dw {
namespace {

TEST(HangUpMarker, PathInTheFolderTheEnvironmentNames) {
    struct Case {
        std::optional<std::string> folder;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"/sbbs/node1/", "/sbbs/node1/hangup.now"},  // Synchronet ends it with a slash
        {"/sbbs/node1", "/sbbs/node1/hangup.now"},
        {"node1/", "node1/hangup.now"},
        {"/", "/hangup.now"},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(hangUpMarkerPath(c.folder), c.path) << c.folder.value_or("(unset)");
}

}  // namespace
}  // namespace dw
