#pragma once
// Files a BBS node holds for the door: the configuration and drop files.
#include <string>
#include <vector>

namespace dw::test {

inline std::string dosLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

inline std::string sampleConfig(const std::string& greeting = "The Boss", const std::string& games = "3",
                                const std::string& turns = "2") {
    return dosLines({"Ductwright configuration", "The Pipe BBS", "Ned", "Sysop", "", games, turns, "0",
                     "DUCTW.ASC", "DUCTW.ANS", greeting});
}

// A DOOR.SYS as BBS software writes it (52 lines), for the given caller.
inline std::string doorSys(const std::string& name, const std::string& minutes, const std::string& graphics,
                           const std::string& port = "COM1:") {
    std::vector<std::string> lines(52, "");
    lines[0] = port;
    lines[1] = "2400";
    lines[2] = "8";
    lines[3] = "1";
    lines[4] = "Y";
    lines[9] = name;
    lines[10] = "Springfield";
    lines[14] = "100";
    lines[18] = minutes;
    lines[19] = graphics;
    return dosLines(lines);
}

// A DOOR32.SYS: comm type (0 local, 1 serial, 2 telnet), handle, caller, minutes.
inline std::string door32Sys(const std::string& commType, const std::string& handle, const std::string& name,
                             const std::string& minutes = "60") {
    return dosLines({commType, handle, "38400", "Envy BBS 1.0", "7", name, "jsmith", "100", minutes, "1", "1"});
}

}  // namespace dw::test
