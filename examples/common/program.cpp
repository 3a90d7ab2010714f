#include "program.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

namespace {

std::string Reason(int error) { return error != 0 ? std::strerror(error) : "write error"; }

}  // namespace

bool OpenInput(const std::string& path, std::ifstream& file, std::string& error) {
    std::error_code code;
    if (std::filesystem::is_directory(path, code)) {
        error = "cannot open " + path + ": it is a directory";
        return false;
    }
    errno = 0;
    file.open(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path + ": " + (errno != 0 ? std::strerror(errno) : "not readable");
        return false;
    }
    return true;
}

bool FinishOutput(std::FILE* stream, const std::string& name, std::string& error) {
    // After a failed write the writers stop, so errno still holds its cause;
    // otherwise the flush or the close gives it.
    const bool failedBefore = std::ferror(stream) != 0;
    int cause = failedBefore ? errno : 0;
    errno = 0;
    const bool flushed = std::fflush(stream) == 0;
    if (!flushed && errno != 0) cause = errno;
    errno = 0;
    const bool closed = std::fclose(stream) == 0;
    if (!closed && cause == 0) cause = errno;
    if (failedBefore || !flushed || !closed) {
        error = "cannot write " + name + ": " + Reason(cause);
        return false;
    }
    return true;
}

namespace {

// Writes contents to the file path and closes it, checked as FinishOutput
// does.
bool WriteDirectly(const std::string& path, const std::string& contents, std::string& error) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + path + ": " + Reason(errno);
        return false;
    }
    errno = 0;
    if (std::fwrite(contents.data(), 1, contents.size(), file) != contents.size()) {
        const int cause = errno;
        std::fclose(file);
        error = "cannot write " + path + ": " + Reason(cause);
        return false;
    }
    return FinishOutput(file, path, error);
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::string& contents, std::string& error) {
    // A device (/dev/full, /dev/null) or a pipe is written as it is: a file
    // renamed over it would replace it.
    std::error_code code;
    const auto status = std::filesystem::status(path, code);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return WriteDirectly(path, contents, error);
    }
    // A name no other run picks at the same moment, in the same directory,
    // so that the rename stays on one file system.
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::string partial = path + "." + std::to_string(tick) + ".partial";
    if (!WriteDirectly(partial, contents, error)) {
        std::filesystem::remove(partial, code);
        // The message names the file asked for, not the temporary one.
        const size_t at = error.find(partial);
        if (at != std::string::npos) error.replace(at, partial.size(), path);
        return false;
    }
    std::filesystem::rename(partial, path, code);
    if (code) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        error = "cannot write " + path + ": " + code.message();
        return false;
    }
    return true;
}

int Fail(const char* program, const std::string& message, int status) {
    std::fprintf(stderr, "%s: %s\n", program, message.c_str());
    return status;
}

int RunReportingFailures(const char* program, const std::function<int()>& run) {
    try {
        return run();
    } catch (const char* failure) {
        return Fail(program, failure);
    } catch (const std::bad_alloc&) {
        return Fail(program, "out of memory");
    }
}

int PrintAll(const char* program, const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::string error;
    return FinishOutput(stdout, "standard output", error) ? 0 : Fail(program, error);
}

std::string VersionLine(const char* program) {
    return std::string(program) + " (Velkora " + VELKORA_VERSION + ")\n";
}
