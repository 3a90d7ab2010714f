// The lines of a text file as people's programs save them: ended by LF
// (Unix), CR LF (Windows) or CR alone (old Mac, some spreadsheet exports),
// the last one with or without its end; a UTF-8 byte-order mark before the
// first line is no part of it. UTF-16 text, which a reader of bytes would
// see as numbers between NUL bytes, is refused with a message that says so.
#ifndef VELKORA_EXAMPLES_COMMON_LINES_H
#define VELKORA_EXAMPLES_COMMON_LINES_H

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

class LineReader {
public:
    // Reads in, named source in messages ("data.csv", "<stdin>").
    LineReader(std::istream& in, std::string source);

    // The next line, without its end, into line; false at the end of the
    // input or on a failure (then failed() and error() say so).
    bool Next(std::string& line);

    // The number of the line Next gave last, from 1.
    std::size_t number() const { return number_; }

    bool failed() const { return !error_.empty(); }
    // "SOURCE: read error", "SOURCE: UTF-16 text ...".
    const std::string& error() const { return error_; }

private:
    // Refills the buffer; false at the end of the input or on a read error.
    bool Fill();

    std::istream& in_;
    std::string source_;
    std::vector<char> buffer_;
    std::size_t at_ = 0;      // next unread byte of the buffer
    std::size_t filled_ = 0;  // bytes in the buffer
    std::size_t number_ = 0;
    bool afterCr_ = false;    // the last line ended with CR: an LF next ends nothing
    bool started_ = false;    // the byte-order mark has been looked for
    std::string error_;
};

#endif  // VELKORA_EXAMPLES_COMMON_LINES_H
