#pragma once
#include <cstddef>
#include <istream>
#include <string>

namespace quirandel::app {

// Reads lines of a script with a bound on their length, so a huge or binary input can't take
// the memory: a longer line is skipped to its end and reported.
class LineReader {
public:
    static constexpr size_t kMaxLine = 1 << 20;

    enum class Result { Line, TooLong, End };

    explicit LineReader(std::istream& in) : in_(in) {}
    Result Next(std::string& line);
    long lineNumber() const { return number_; }

private:
    std::istream& in_;
    long number_ = 0;
};

}  // namespace quirandel::app
