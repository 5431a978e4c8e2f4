/*
 * Ranks the standings of a league state and lays the result out as framed text. rankLeague gathers
 * entries from the standings of this week and the week before, and keepBest orders and cuts each
 * list by ranksBefore. leagueBoardLines then draws that ranking, with Codes carrying both the
 * colour codes and the form through the drawing helpers, so one layout serves plain and coloured
 * boards. Short lists are padded with blank rows, which keeps the number of lines fixed.
 */
#include "league/league_board.h"

#include <algorithm>
#include <tuple>

#include "records/serial_date.h"
#include "text/colour_code_escape.h"
#include "text/spaced_number.h"

namespace dw {

namespace {

constexpr int kDaysInWeek = 7;

// Best first; equal scores by name, BBS and address, so that the order never
// depends on the order the files came in.
bool ranksBefore(const LeagueEntry& a, const LeagueEntry& b) {
    // The scores are swapped between the two sides, which makes them alone sort downwards: with
    // 900 for a and 500 for b, 500 < 900 puts a first.
    return std::tie(b.score, a.name, a.bbs, a.address) < std::tie(a.score, b.name, b.bbs, b.address);
}

void keepBest(std::vector<LeagueEntry>& entries, std::size_t most) {
    // With fewer entries than most, the smaller count keeps the middle iterator of the sort inside
    // the vector.
    const std::size_t kept = std::min(most, entries.size());
    std::partial_sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end(), ranksBefore);
    entries.resize(kept);
}

LeagueEntry entryOf(const LeaguePlayer& player, const LeagueMessage& message) {
    return {player.score, player.name, message.standing.bbsName, message.from};
}

// Searching backwards from position 0 can match only at the start, so "No One Yet" is turned away
// as a placeholder.
bool isPlayer(const LeaguePlayer& player) { return player.name.rfind("No One", 0) != 0; }

// The frame's colour codes, or none.
struct Codes {
    std::string frame, heading, text, name, bbs, points;
    LeagueBoardForm form = LeagueBoardForm::Plain;
};

Codes codesFor(LeagueBoardForm form) {
    // Empty codes let the drawing code join the same pieces for every form and still give bare
    // text.
    if (form == LeagueBoardForm::Plain) return {};
    return {"@X05", "@X5E", "@X0E", "@X0C", "@X0B", "@X0D", form};
}

// A cell of the width. Names come from other BBSes: an "@X" in one must not
// recolour the board. On the screen each "@" is doubled, which the printer
// shows as one; a BBS showing the coded bulletin knows no such escape, so
// there it is written "@x".
std::string fitted(const Codes& c, std::string_view text, std::size_t width) {
    std::string cell(text.substr(0, width));
    cell.resize(width, ' ');
    // Escaping follows the cut and the padding, so the width counts the characters shown and not
    // the doubled "@" bytes.
    if (c.form == LeagueBoardForm::Screen) return escapeColourCodes(cell);
    if (c.form == LeagueBoardForm::CodedBulletin) {
        // The lower-case x removes the match at this position, so searching on from the same place
        // finds the next one and the loop ends.
        for (std::size_t at = cell.find("@X"); at != std::string::npos; at = cell.find("@X", at)) cell[at + 1] = 'x';
    }
    return cell;
}

std::string rightAligned(const std::string& text, std::size_t width) {
    // The length is compared first because the subtraction is unsigned and would wrap; longer text
    // is returned whole.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Frame lines with the four columns: 4, 27, 33 and 9 characters wide.
std::string ruleLine(const Codes& c, const char* ends, char joint) {
    const std::string bar = "\xC4";
    auto run = [&](int n) {
        std::string s;
        for (int k = 0; k < n; ++k) s += bar;
        return s;
    };
    // The runs and joints come to 4 + 27 + 33 + 9 + 3 = 76 columns, as wide as the top line
    // between its corners.
    return c.frame + ends[0] + run(4) + joint + run(27) + joint + run(33) + joint + run(9) + ends[1];
}

std::string rowLine(const Codes& c, const std::string& rank, const std::string& first, const std::string& second,
                    const std::string& points, const std::string& firstCode, const std::string& secondCode,
                    const std::string& rankCode) {
    const std::string bar = c.frame + "\xB3";
    // The added blanks fill the columns of ruleLine: 3 + 1, 1 + 26, 1 + 32 and 8 + 1. A width
    // changed here must change there too.
    return bar + rankCode + rightAligned(rank, 3) + " " + bar + firstCode + " " + fitted(c, first, 26) + bar +
           secondCode + " " + fitted(c, second, 32) + bar + c.points + rightAligned(points, 8) + " " + bar;
}

// rows lines of ranked entries, blank ones after the last; the player's
// name first, or the BBS's first when bbsFirst.
void addRankedRows(std::vector<std::string>& lines, const Codes& c, const std::vector<LeagueEntry>& entries,
                   std::size_t rows, bool bbsFirst) {
    const std::string& firstCode = bbsFirst ? c.bbs : c.name;
    const std::string& secondCode = bbsFirst ? c.name : c.bbs;
    for (std::size_t k = 0; k < rows; ++k) {
        if (k >= entries.size()) {
            lines.push_back(rowLine(c, "", "", "", "", firstCode, secondCode, c.text));
            continue;
        }
        const LeagueEntry& e = entries[k];
        lines.push_back(rowLine(c, std::to_string(k + 1), bbsFirst ? e.bbs : e.name, bbsFirst ? e.name : e.bbs,
                                spacedNumber(e.score), firstCode, secondCode, c.text));
    }
}

std::string championText(const std::optional<LeagueEntry>& champion) {
    if (!champion) return " Last Week's Champ: No One Yet";
    return " Last Week's Champ: " + champion->name + " of " + champion->bbs + "," + spacedNumber(champion->score) +
           " Points";
}

}  // namespace

LeagueRanking rankLeague(const LeagueState& state, std::int64_t week, std::size_t mostPlayers, std::size_t mostBbses) {
    LeagueRanking ranking;
    std::vector<LeagueEntry> champions;
    for (const auto& entry : state.standings) {
        const LeagueMessage& message = entry.second.message;
        const LeagueStanding& standing = message.standing;
        if (standing.week == week) {
            // A BBS that has reported this week names last week's winner in its champion field, so
            // its own players are no candidates for that title.
            if (isPlayer(standing.champion) && standing.champion.score > 0) {
                champions.push_back(entryOf(standing.champion, message));
            }
            std::optional<LeagueEntry> best;
            for (const LeaguePlayer& player : standing.players) {
                const LeagueEntry one = entryOf(player, message);
                // The players need not arrive in order, so the best is found by comparison; a BBS
                // without players gets no place among the BBSes.
                if (!best || ranksBefore(one, *best)) best = one;
                ranking.players.push_back(one);
            }
            // This BBS's newest standing is a week old, so its players are themselves last week's
            // contenders. Standings of other weeks add nothing.
            if (best) ranking.bbses.push_back(*best);
        } else if (standing.week == week - kDaysInWeek) {
            for (const LeaguePlayer& player : standing.players) champions.push_back(entryOf(player, message));
        }
    }
    keepBest(ranking.players, mostPlayers);
    keepBest(ranking.bbses, mostBbses);
    keepBest(champions, 1);
    if (!champions.empty()) ranking.champion = champions.front();
    return ranking;
}

std::vector<std::string> leagueBoardLines(LeagueBoardForm form, const std::string& league, const LeagueRanking& ranking,
                                          std::int64_t week) {
    const Codes c = codesFor(form);
    const std::string bar = c.frame + "\xB3";
    std::string top = c.frame + "\xDA";
    for (int k = 0; k < 76; ++k) top += "\xC4";
    // One top line, two title lines, three rules, two headings, 10 player rows and 4 BBS rows make
    // the 22 lines.
    std::vector<std::string> lines{top + "\xBF"};
    const std::string weekText = "Week Of " + serialDateText(static_cast<SerialDate>(week));
    lines.push_back(bar + c.heading + fitted(c, " " + league, 50) + fitted(c, weekText, 26) + bar);
    lines.push_back(bar + c.text + fitted(c, championText(ranking.champion), 76) + bar);
    lines.push_back(ruleLine(c, "\xC3\xB4", '\xC2'));
    lines.push_back(rowLine(c, "No.", "Player's Name", "BBS", "Points", c.heading, c.heading, c.heading));
    addRankedRows(lines, c, ranking.players, kLeagueBoardPlayers, false);
    lines.push_back(ruleLine(c, "\xC3\xB4", '\xC5'));
    lines.push_back(rowLine(c, "No.", "BBS", "Best Player", "Points", c.heading, c.heading, c.heading));
    addRankedRows(lines, c, ranking.bbses, kLeagueBoardBbses, true);
    lines.push_back(ruleLine(c, "\xC0\xD9", '\xC1'));
    return lines;
}

}  // namespace dw
