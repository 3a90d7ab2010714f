// The lines of a file read with open and read into a buffer on the stack,
// and the decimal number at the start of a text: what the memory limit reads
// of /proc and of the cgroup file system, with no heap (a check that runs
// before a call obtains anything obtains nothing itself), no stdio, and safe
// from any thread. Linux only.
#ifndef VELKORA_SRC_CORE_FILE_LINES_H
#define VELKORA_SRC_CORE_FILE_LINES_H

#if defined(__linux__)
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace velkora {

// The lines of a file, one at a time, through a buffer on the stack. A line
// longer than the buffer is skipped whole.
class Lines {
public:
    explicit Lines(const char* path) : fd_(open(path, O_RDONLY | O_CLOEXEC)) {}
    ~Lines() {
        if (fd_ >= 0) close(fd_);
    }
    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;

    bool opened() const { return fd_ >= 0; }

    // The next line, its newline replaced by a NUL; null at the end.
    char* Next() {
        if (fd_ < 0) return nullptr;
        for (;;) {
            char* const start = buffer_ + begin_;
            char* const newline = static_cast<char*>(std::memchr(start, '\n', end_ - begin_));
            if (newline != nullptr) {
                *newline = '\0';
                begin_ = static_cast<std::size_t>(newline - buffer_) + 1;
                if (skipping_) {
                    skipping_ = false;
                    continue;
                }
                return start;
            }
            if (ended_) {
                if (begin_ == end_ || skipping_) return nullptr;
                buffer_[end_] = '\0';
                begin_ = end_;
                return start;
            }
            // Keep the partial line, or drop it when it fills the buffer.
            if (end_ - begin_ == sizeof buffer_ - 1) {
                skipping_ = true;
                begin_ = end_ = 0;
            } else {
                std::memmove(buffer_, start, end_ - begin_);
                end_ -= begin_;
                begin_ = 0;
            }
            const ssize_t got = read(fd_, buffer_ + end_, sizeof buffer_ - 1 - end_);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                ended_ = true;
            } else {
                end_ += static_cast<std::size_t>(got);
            }
        }
    }

private:
    int fd_;
    char buffer_[2048];
    std::size_t begin_ = 0, end_ = 0;
    bool ended_ = false, skipping_ = false;
};

// The decimal number at the start of text (leading blanks skipped), or
// SIZE_MAX when there is none or it does not fit (v2 writes "max" for no
// limit).
inline std::size_t Number(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    if (*text < '0' || *text > '9') return SIZE_MAX;
    std::size_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        const auto digit = static_cast<std::size_t>(*text - '0');
        if (value > (SIZE_MAX - digit) / 10) return SIZE_MAX;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace velkora

#endif  // defined(__linux__)

#endif  // VELKORA_SRC_CORE_FILE_LINES_H
