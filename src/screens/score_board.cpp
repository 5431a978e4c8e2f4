/*
 * Lays out the score board once as a list of text lines and sends it to a bulletin file or to the
 * screen. scoreBoardLines builds the frame, the two leaders and the player rows with the codes
 * that codesFor picks; for the plain bulletin those are empty strings, so one layout serves all
 * three modes. Padding is measured on the visible text, not on codes or escapes, which keeps the
 * right edge straight. buildScoreBoard chooses the destination from the same mode.
 */
#include "screens/score_board.h"

#include <algorithm>
#include <string_view>

#include "term/colour_code_printer.h"
#include "text/colour_code_escape.h"
#include "text/printable_name.h"
#include "text/spaced_number.h"

namespace dw {

namespace {

// Code page 437 frame characters.
constexpr char kTopLeft = '\xDA';
constexpr char kTopRight = '\xBF';
constexpr char kBottomLeft = '\xC0';
constexpr char kBottomRight = '\xD9';
constexpr char kLine = '\xC4';
constexpr char kSide = '\xB3';
// The tees are named for the way their arm points, so kTeeRight stands on the left edge and
// kTeeLeft on the right one.
constexpr char kTeeRight = '\xC3';
constexpr char kTeeLeft = '\xB4';
constexpr char kTeeDown = '\xC2';
constexpr char kTeeUp = '\xC1';
constexpr char kCross = '\xC5';

// The five widths add up to 72, and the four joints between them make 76, the length of the top
// rule. A change to one width must be made up in another, and in the fills and headings that use
// the same numbers as literals.
constexpr int kNameColumn = 27;
constexpr int kDateColumn = 12;
constexpr int kScoreColumn = 16;
constexpr int kDaysColumn = 8;
constexpr int kAverageColumn = 9;

struct BoardCodes {
    std::string frame, heading, title, text, name, date, points, days;
    bool screen = false;  // the lines go through the colour-code printer
};

BoardCodes codesFor(ScoreBoardMode mode) {
    // Leaves every code empty and screen false, so names are not escaped either.
    if (mode == ScoreBoardMode::AsciiBulletin) return {};
    return {"@X05", "@X5E", "@X5F", "@X0E", "@X0C", "@X0B", "@X0D", "@X0A", mode == ScoreBoardMode::Screen};
}

// A caller's name as its line holds it: on the screen every "@" of it shows.
std::string nameText(const BoardCodes& c, const std::string& name) { return c.screen ? escapeColourCodes(name) : name; }

// Blanks that fill a column after a text of the given length; none when
// the text is already too long.
std::string fill(int width, std::size_t length) {
    // The subtraction is done in int and held at 0. A width of 7 and a length of 9 would otherwise
    // give a negative count, which turns into a huge size.
    return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(length))), ' ');
}

std::string lines(int count) { return std::string(static_cast<std::size_t>(count), kLine); }

// A rule across the five columns with the given joint.
std::string columnRule(char joint) {
    return lines(kNameColumn) + joint + lines(kDateColumn) + joint + lines(kScoreColumn) + joint + lines(kDaysColumn) +
           joint + lines(kAverageColumn);
}

// Days marked played among the seven of the week; the eighth never counts.
int daysPlayed(const std::string& dayFlags) {
    // A string shorter than seven characters is simply counted as far as it goes.
    const std::string_view week = std::string_view(dayFlags).substr(0, 7);
    return static_cast<int>(std::count(week.begin(), week.end(), '2'));
}

std::string playerLine(const BoardCodes& c, const PlayerRecord& row) {
    const std::string score = spacedNumber(row.weekScore);
    const int days = daysPlayed(row.dayFlags);
    const std::string dayText = spacedNumber(days);
    // Whole-number division: 1000 points in 3 days show 333. With no day marked as played the
    // week's score itself is shown, which also avoids dividing by zero.
    const std::string average = spacedNumber(days >= 1 ? row.weekScore / days : row.weekScore);
    // No fill follows the name, so the 27-wide column holds only if printableName gives 25
    // characters between the two blanks.
    std::string line = c.frame + kSide + " " + c.name + nameText(c, printableName(row.name)) + " ";
    line += c.frame + kSide + " " + c.date + serialDateText(row.lastOn);
    // The fill is one less than the column because a blank follows the number: 15 and 1 make the
    // 16 of the score column. The next two columns work the same way.
    line += c.frame + " " + kSide + fill(15, score.size()) + c.points + score;
    line += c.frame + " " + kSide + fill(7, dayText.size()) + c.days + dayText;
    line += c.frame + " " + kSide + fill(8, average.size()) + c.text + average + " ";
    line += c.frame + kSide + " ";
    return line;
}

}  // namespace

std::vector<std::string> scoreBoardLines(ScoreBoardMode mode, const std::string& storedChampionName,
                                         std::int32_t championScore, const ScoreTable& table,
                                         SerialDate thisWeekStart) {
    const BoardCodes c = codesFor(mode);
    // The record holder sits in a row of the same table as the players, but its points are read
    // from bestScore and not from weekScore.
    const PlayerRecord& high = table.row(kHighScoreRow);
    // Rows stored before names were cleaned keep their bytes in the file only.
    const std::string championName = printableName(storedChampionName);
    const std::string highName = printableName(high.name);
    const std::string championPoints = spacedNumber(championScore);
    const std::string highPoints = spacedNumber(high.bestScore);
    const std::string title = "     D U C T W R I G H T     ";

    std::vector<std::string> board;
    board.push_back(c.frame + kTopLeft + lines(76) + kTopRight);
    board.push_back(c.frame + kSide + c.heading + "    Last Week's Champ   " + c.title + title + c.heading +
                    "      Highest Score    " + c.frame + kSide);
    // The fills use the length of the plain name. On the screen an escaped "@" takes more
    // characters in the line than it shows, so measuring the escaped text would pull the frame to
    // the left.
    board.push_back(c.frame + kSide + c.text + " " + nameText(c, championName) + fill(46, championName.size()) +
                    nameText(c, highName) + fill(29, highName.size()) + c.frame + kSide);
    // The right half starts after 47 characters in this row, the one above and the one below: here
    // 6 for " With ", 10 for the word after the points and 31 for the padded number.
    board.push_back(c.frame + kSide + c.text + " With " + championPoints + "  Points !" +
                    fill(31, championPoints.size()) + "With " + highPoints + "  Points !" +
                    fill(14, highPoints.size()) + c.frame + kSide);
    // The champion is last week's, so that week began seven days before the current one.
    board.push_back(c.frame + kSide + c.text + " On Week Of " + serialDateText(thisWeekStart - 7) +
                    std::string(25, ' ') + "Week Of " + serialDateText(high.weekStart) + std::string(11, ' ') +
                    c.frame + kSide);
    board.push_back(c.frame + kTeeRight + columnRule(kTeeDown) + c.frame + kTeeLeft);
    board.push_back(c.frame + kSide + c.heading + "  Player's Name            " + c.frame + kSide + c.heading +
                    "  Last On!  " + c.frame + kSide + c.heading + "     Scores     " + c.frame + kSide + c.heading +
                    "No.Days " + c.frame + kSide + c.heading + " Average " + c.frame + kSide);
    board.push_back(c.frame + kTeeRight + columnRule(kCross) + kTeeLeft);
    // Ten rows always, after eight lines of frame and headings and before the closing rule. That
    // makes the 19 of kScoreBoardLines, which the screen loop relies on when it indexes the board.
    for (int r = kFirstPlayerRow; r <= kFirstPlayerRow + 9; ++r) board.push_back(playerLine(c, table.row(r)));
    board.push_back(c.frame + kBottomLeft + columnRule(kTeeUp) + kBottomRight);
    return board;
}

std::string scoreBoardFile(const std::vector<std::string>& lines) {
    std::string file;
    // The last line gets its line end as well, so the file never stops in mid-line.
    for (const std::string& line : lines) file += line + "\r\n";
    return file;
}

namespace {

// Killed writes of a bulletin leave temporaries too; old ones go first.
bool writeBulletinFile(NodeFiles& files, const std::string& path, const std::vector<std::string>& board) {
    files.removeStaleTemporaries(path);
    return files.writeFileAtomic(path, scoreBoardFile(board));
}

}  // namespace

// The configuration is read only for the two bulletin paths. A bulletin's result is that of its
// file write, while the screen form reports true.
bool buildScoreBoard(Terminal& term, const GameConfig& config, ScoreBoardMode mode, const VisitRecords& records) {
    const std::vector<std::string> board = scoreBoardLines(
        mode, records.values.championName, records.values.championScore, records.table, records.calendar.thisWeekStart);
    switch (mode) {
        case ScoreBoardMode::AsciiBulletin: return writeBulletinFile(term.files(), config.asciiBulletinPath, board);
        case ScoreBoardMode::AnsiBulletin: return writeBulletinFile(term.files(), config.ansiBulletinPath, board);
        case ScoreBoardMode::Screen:
            term.kitClearScreen();
            for (int i = 1; i <= kScoreBoardLines; ++i) {
                // Rows count from 1 and the vector from 0. Each line is placed by its own row
                // number, so nothing depends on where the line before left the cursor.
                printWithCodes(term, board[static_cast<std::size_t>(i - 1)], i, 1);
            }
            return true;
    }
    // Reached only by a value outside the three modes, since each case returns by itself.
    return true;
}

void showScores(Terminal& term, const VisitRecords& records) {
    // A default configuration is enough, because the screen mode uses no path from it.
    buildScoreBoard(term, GameConfig{}, ScoreBoardMode::Screen, records);
}

}  // namespace dw
