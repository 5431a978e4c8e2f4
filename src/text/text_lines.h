#pragma once
// The lines of a DOS text file: CR LF, a lone LF or a lone CR end a line, a
// missing last line end is fine, and byte 26 (the DOS end-of-file mark)
// ends the file.
#include <string>
#include <string_view>
#include <vector>

namespace dw {

std::vector<std::string> splitTextLines(std::string_view text);

// The text without its trailing blanks, as fixed-width fields are padded.
std::string withoutTrailingBlanks(std::string_view text);

}  // namespace dw
