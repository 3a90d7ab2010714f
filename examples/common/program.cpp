/*
 * Opens inputs, finishes outputs and turns failures into messages and exit statuses. OpenInput and
 * FinishOutput print nothing: they return false with an error text, which a caller hands to Fail.
 * PrintAll takes that whole path, from writing through FinishOutput's verdict to the exit status.
 */
#include "program.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

std::string WriteFailure(int error) { return error != 0 ? std::strerror(error) : "write error"; }

bool OpenInput(const std::string& path, std::ifstream& file, std::string& error) {
    std::error_code code;
    // On POSIX systems opening a directory for reading can succeed and fail only at the first
    // read. A path that cannot be examined counts as no directory here, and the open below reports
    // it.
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
    // A failed flush's cause replaces an earlier one; the close's is used only when none is known.
    if (!flushed && errno != 0) cause = errno;
    errno = 0;
    const bool closed = std::fclose(stream) == 0;
    if (!closed && cause == 0) cause = errno;
    if (failedBefore || !flushed || !closed) {
        error = "cannot write " + name + ": " + WriteFailure(cause);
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
    } catch (const char*) {
        // The library's allocation failure, the only thing it throws, says
        // what the program's own says.
        return Fail(program, kOutOfMemory);
    } catch (const std::bad_alloc&) {
        return Fail(program, kOutOfMemory);
    }
}

void IgnoreFileSizeSignal() {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

int PrintAll(const char* program, const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::string error;
    // The result of fputs is not needed: the stream's error flag keeps a failure for FinishOutput.
    // That call also closes stdout, so nothing can be printed there afterwards.
    return FinishOutput(stdout, "standard output", error) ? 0 : Fail(program, error);
}

std::string VersionLine(const char* program) {
    return std::string(program) + " (Velkora " + VELKORA_VERSION + ")\n";
}
