// What real writers do to the drop-file rules, and what the door makes of
// it: names on two lines, NULs ending fields, a line left out, constants in
// the minutes, the alias line.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "door/command_tail.h"
#include "door/drop_file_reader.h"
#include "support/drop_file_fixture.h"
#include "support/simulated_platform.h"

namespace dw::test {
namespace {

std::string writerFile(const std::string& name) { return dropFileFixture("writers/" + name); }

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string dosText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The writer's file with line n (from 1) left out, or replaced.
std::string withoutLine(const std::string& file, std::size_t n) {
    std::vector<std::string> lines = linesOf(writerFile(file));
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(n - 1));
    return dosText(lines);
}
std::string withLine(const std::string& file, std::size_t n, const std::string& value) {
    std::vector<std::string> lines = linesOf(writerFile(file));
    lines.at(n - 1) = value;
    return dosText(lines);
}

std::optional<CallerInfo> read(const std::string& path, const std::string& bytes, const DoorOptions& options = {}) {
    SimulatedPlatform machine;
    machine.files[path] = bytes;
    return readCallerInfo(machine, splitCommandTail(path), options).caller;
}

// name, minutes, speed, graphics, port
std::vector<std::string> call(const std::optional<CallerInfo>& c) {
    if (!c) return {"unreadable"};
    return {c->userName, c->minutesLeft, c->baudText, c->graphicsFlag, c->portText};
}

TEST(DropFileNames, DorinfoFirstAndLastName) {
    struct Case {
        std::string first;
        std::string last;
        std::string name;
    } const cases[] = {
        {"JOHN", "O'BRIEN", "JOHN O'BRIEN"},
        {"John", "John", "John"},        // the first word on both lines
        {"johnob", "JOHNOB", "johnob"},  // a handle on both, in any case
        {"JOHNNY", "NLN", "JOHNNY"},     // no last name
        {"Johnny", "nln", "Johnny"},
        {"JOHN O'BRIEN", "", "JOHN O'BRIEN"},
        {"JOHN O'BRIEN", "   ", "JOHN O'BRIEN"},
        {" JOHN ", " O'BRIEN ", "JOHN O'BRIEN"},
        {"", "O'BRIEN", "O'BRIEN"},
        {"NLN", "NLN", "NLN"},
        {"JOHN", "NLNX", "JOHN NLNX"},
        {"JOHN", "JOHNSON", "JOHN JOHNSON"},
        {std::string("JOHN\0GARBAGE", 12), "O'BRIEN", "JOHN O'BRIEN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + " / " + c.last);
        std::vector<std::string> lines = linesOf(writerFile("mystic/DORINFO1.DEF"));
        lines[6] = c.first;
        lines[7] = c.last;
        const std::optional<CallerInfo> caller = read("/bbs/DORINFO1.DEF", dosText(lines));
        ASSERT_TRUE(caller);
        EXPECT_EQ(caller->userName, c.name);
    }
}

// Every kind's field ends at a NUL, as C writers end their strings.
TEST(DropFileNames, NulEndsAFieldInEveryKind) {
    const std::string nul("\0\0\0", 3);
    const std::pair<const char*, std::size_t> nameLines[] = {
        {"synchronet/DOOR.SYS", 10}, {"mystic/door32.sys", 6},     {"synchronet/CALLINFO.BBS", 1},
        {"synchronet/SFDOORS.DAT", 2}, {"synchronet/CHAIN.TXT", 3},
    };
    for (const auto& [file, line] : nameLines) {
        SCOPED_TRACE(file);
        const std::string path = std::string("/bbs/") + file;
        const std::optional<CallerInfo> caller = read(path, withLine(file, line, "SAM" + nul + "GARBAGE"));
        ASSERT_TRUE(caller);
        EXPECT_EQ(caller->userName, "SAM");
    }
    const std::optional<CallerInfo> pcBoard = read("/bbs/pcboard.sys", writerFile("wwiv/pcboard.sys"));
    ASSERT_TRUE(pcBoard);
    EXPECT_EQ(pcBoard->userName, "JOHN O'BRIEN");
    EXPECT_EQ(pcBoard->baudText, "38400");  // "3840" cut short by its terminator
}

// DOOR.SYS without line 5 (its graphics word on line 19) and SFDOORS.DAT
// without its speed (TRUE or FALSE on line 9) read as one line short.
TEST(DropFileShift, OneLineShortFilesReadAsTheirWritersMeant) {
    const std::vector<std::string> synchronet = call(read("/bbs/DOOR.SYS", writerFile("synchronet/DOOR.SYS")));
    EXPECT_EQ(call(read("/bbs/DOOR.SYS", withoutLine("synchronet/DOOR.SYS", 5))), synchronet);
    // Cut after its graphics line, 19 lines are enough.
    std::vector<std::string> lines = linesOf(withoutLine("synchronet/DOOR.SYS", 5));
    lines.resize(19);
    EXPECT_EQ(call(read("/bbs/DOOR.SYS", dosText(lines))), synchronet);
    // Line 36, the alias, is line 35 then.
    DoorOptions alias;
    alias.aliasName = true;
    EXPECT_EQ(read("/bbs/door.sys", withoutLine("mystic/DOOR.SYS", 5), alias)->userName, "John O'Brien");
    for (const char* word : {"NG", "7E", "RIP"}) {
        const std::string shifted = dosText([&] {
            std::vector<std::string> l = linesOf(withoutLine("synchronet/DOOR.SYS", 5));
            l[18] = word;
            return l;
        }());
        EXPECT_EQ(read("/bbs/DOOR.SYS", shifted)->minutesLeft, "25") << word;
    }

    const std::optional<CallerInfo> telegard = read("/bbs/SFDOORS.DAT", withoutLine("synchronet/SFDOORS.DAT", 5));
    EXPECT_EQ(call(telegard), (std::vector<std::string>{"John O'Brien", "25", "", "1", "1"}));
    const std::optional<CallerInfo> mono =
        read("/bbs/SFDOORS.DAT", withLine("synchronet/SFDOORS.DAT", 10, "FALSE"));
    EXPECT_EQ(call(mono), (std::vector<std::string>{"John O'Brien", "25", "38400 Baud", "", "1"}));
}

// Where the lines do not show the shift beyond doubt, the file reads by
// the rule.
TEST(DropFileShift, AmbiguousFilesReadByTheRule) {
    // A graphics word on both lines 19 and 20.
    const std::optional<CallerInfo> both = read("/bbs/DOOR.SYS", withLine("synchronet/DOOR.SYS", 19, "GR"));
    EXPECT_EQ(call(both), (std::vector<std::string>{"John O'Brien", "GR", "38400 Baud", "1", "1"}));
    // Lower case is no graphics word: no shift, no graphics.
    EXPECT_EQ(read("/bbs/DOOR.SYS", withLine("synchronet/DOOR.SYS", 19, "gr"))->minutesLeft, "gr");
    EXPECT_EQ(read("/bbs/DOOR.SYS", withLine("synchronet/DOOR.SYS", 20, "xx"))->graphicsFlag, "");
    // TRUE on both lines 9 and 10 of SFDOORS.DAT.
    const std::optional<CallerInfo> sf = read("/bbs/SFDOORS.DAT", withLine("synchronet/SFDOORS.DAT", 9, "TRUE"));
    EXPECT_EQ(call(sf), (std::vector<std::string>{"John O'Brien", "25", "38400 Baud", "1", "1"}));
}

TEST(DropFileAlias, TheAliasLineWhereTheKindHasOne) {
    DoorOptions alias;
    alias.aliasName = true;
    struct Case {
        const char* file;
        std::size_t aliasLine;
        const char* realName;
    } cases[] = {
        {"mystic/door32.sys", 7, "John Patrick O'Brien"},
        {"mystic/DOOR.SYS", 36, "John Patrick O'Brien"},
        {"mystic/CHAIN.TXT", 2, "John Patrick O'Brien"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = std::string("/bbs/") + c.file;
        EXPECT_EQ(read(path, writerFile(c.file))->userName, c.realName);
        EXPECT_EQ(read(path, writerFile(c.file), alias)->userName, "John O'Brien");
        // An empty or blank alias line leaves the name line's.
        for (const char* empty : {"", "   "}) {
            EXPECT_EQ(read(path, withLine(c.file, c.aliasLine, empty), alias)->userName, c.realName);
        }
    }
    // A DOOR.SYS of 31 lines has no alias line.
    std::vector<std::string> lines = linesOf(writerFile("mystic/DOOR.SYS"));
    lines.resize(31);
    EXPECT_EQ(read("/bbs/DOOR.SYS", dosText(lines), alias)->userName, "John Patrick O'Brien");
    // Kinds without an alias line keep their name.
    EXPECT_EQ(read("/bbs/DORINFO1.DEF", writerFile("mystic/DORINFO1.DEF"), alias)->userName, "John O'Brien");
    EXPECT_EQ(read("/bbs/CALLINFO.BBS", writerFile("wwiv/callinfo.bbs"), alias)->userName, "John Patrick O'Brien");
}

TEST(DropFileMinutes, CappedAtADayAndAtTheSysopsMinutes) {
    struct Case {
        const char* minutes;
        int most;
        const char* taken;
    } cases[] = {
        {"25", 1440, "25"},   {" 25", 1440, " 25"}, {"1440", 1440, "1440"}, {"1441", 1440, "1440"},
        {"32767", 1440, "1440"}, {"-5", 1440, "-5"}, {"0", 1440, "0"},      {"546", 25, "25"},
        {"25", 25, "25"},     {"20", 25, "20"},     {"25.00", 25, "25.00"}, {"x", 25, "x"},
        {"2000", 2000, "1440"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.minutes) + " at most " + std::to_string(c.most));
        DoorOptions options;
        options.mostDropFileMinutes = c.most;
        EXPECT_EQ(read("/bbs/door32.sys", withLine("mystic/door32.sys", 9, c.minutes), options)->minutesLeft, c.taken);
    }
    DoorOptions quarter;
    quarter.mostDropFileMinutes = 15;
    EXPECT_EQ(read("/bbs/chain.txt", writerFile("wwiv/chain.txt"), quarter)->minutesLeft, "15");
}

TEST(DropFileGraphics, NoAvatarTakesAvatarAsAnsi) {
    DoorOptions noAvatar;
    noAvatar.noAvatar = true;
    for (const auto& [flag, taken] : std::vector<std::pair<std::string, std::string>>{
             {"0", "0"}, {"1", "1"}, {"2", "1"}, {"3", "1"}, {"", ""}}) {
        SCOPED_TRACE("graphics \"" + flag + "\"");
        const std::string bytes = withLine("enigma/DORINFO1.DEF", 10, flag);
        EXPECT_EQ(read("/bbs/DORINFO1.DEF", bytes)->graphicsFlag, flag);
        EXPECT_EQ(read("/bbs/DORINFO1.DEF", bytes, noAvatar)->graphicsFlag, taken);
    }
}

}  // namespace
}  // namespace dw::test
