#include "lines.h"

#include <utility>

namespace {

constexpr std::size_t kChunk = 1 << 16;

}  // namespace

LineReader::LineReader(std::istream& in, std::string source)
    : in_(in), source_(std::move(source)), buffer_(kChunk) {}

bool LineReader::Fill() {
    if (in_.eof() || in_.bad()) return false;
    in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    filled_ = static_cast<std::size_t>(in_.gcount());
    at_ = 0;
    if (in_.bad()) {
        error_ = source_ + ": read error";
        return false;
    }
    return filled_ > 0;
}

bool LineReader::Next(std::string& line) {
    line.clear();
    if (failed()) return false;
    if (!started_) {
        started_ = true;
        if (!Fill()) return false;
        const auto byte = [&](std::size_t k) {
            return k < filled_ ? static_cast<unsigned char>(buffer_[k]) : 0x100u;
        };
        if ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF)) {
            error_ = source_ + ": UTF-16 text (its byte-order mark says so); save the file as "
                               "UTF-8 text";
            return false;
        }
        if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) at_ = 3;
    }
    bool any = false;  // a byte, or an end of line, belongs to this line
    for (;;) {
        if (at_ == filled_ && !Fill()) break;
        if (afterCr_) {
            afterCr_ = false;
            if (buffer_[at_] == '\n') {
                ++at_;
                continue;
            }
        }
        const char* begin = buffer_.data() + at_;
        const std::size_t left = filled_ - at_;
        std::size_t end = 0;
        while (end < left && begin[end] != '\n' && begin[end] != '\r') ++end;
        line.append(begin, end);
        any = true;
        if (end < left) {
            afterCr_ = begin[end] == '\r';
            at_ += end + 1;
            break;
        }
        at_ = filled_;
    }
    if (failed() || !any) return false;
    ++number_;
    // UTF-16 without a byte-order mark: every other byte of the text is NUL.
    if (number_ == 1 && line.find('\0') != std::string::npos) {
        error_ = source_ + ":1: NUL bytes in the text, as UTF-16 has them; save the file as "
                           "UTF-8 text";
        return false;
    }
    return true;
}
