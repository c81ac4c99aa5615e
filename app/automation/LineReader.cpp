/*
 * Reads one line at a time straight from the stream's buffer, keeping at most kMaxLine characters
 * of it.
 */
#include "app/automation/LineReader.h"

namespace quirandel::app {

LineReader::Result LineReader::Next(std::string& line) {
    line.clear();
    std::streambuf* buf = in_.rdbuf();
    bool tooLong = false, any = false;
    for (;;) {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // A last line without a newline still counts as a line; End needs the end of input
            // with nothing read before it.
            if (!any) return Result::End;
            break;
        }
        any = true;
        if (c == '\n') break;
        if (line.size() >= kMaxLine) tooLong = true;
        else line.push_back(static_cast<char>(c));
    }
    ++number_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (tooLong) {
        line.clear();
        return Result::TooLong;
    }
    return Result::Line;
}

}  // namespace quirandel::app
