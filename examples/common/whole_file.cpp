#include "whole_file.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "program.h"

namespace fs = std::filesystem;

namespace {

// Writes contents to the file path and closes it, checked as FinishOutput
// does.
bool WriteDirectly(const std::string& path, const std::string& contents, std::string& error) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + path + ": " + WriteFailure(errno);
        return false;
    }
    errno = 0;
    if (std::fwrite(contents.data(), 1, contents.size(), file) != contents.size()) {
        const int cause = errno;
        std::fclose(file);
        error = "cannot write " + path + ": " + WriteFailure(cause);
        return false;
    }
    return FinishOutput(file, path, error);
}

// The file that path names once its symbolic links are followed (each
// relative one from the directory of its link); path itself when it is no
// link. A chain of links that does not end (a loop) gives an error.
bool FollowLinks(const fs::path& path, fs::path& target, std::string& error) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code code;
        if (!fs::is_symlink(fs::symlink_status(target, code))) return true;
        const fs::path next = fs::read_symlink(target, code);
        if (code) {
            error = "cannot write " + path.string() + ": " + code.message();
            return false;
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    error = "cannot write " + path.string() + ": " + std::strerror(ELOOP);
    return false;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::string& contents, std::string& error) {
    fs::path target;
    if (!FollowLinks(path, target, error)) return false;
    // A device (/dev/full, /dev/null) or a pipe is written as it is: a file
    // renamed over it would replace it.
    std::error_code code;
    const fs::file_status status = fs::status(target, code);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        return WriteDirectly(path, contents, error);
    }
    // A name no other run picks at the same moment, beside the file the
    // link names, so that the rename stays on one file system.
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::string partial = target.string() + "." + std::to_string(tick) + ".partial";
    const auto failed = [&](std::string message) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        // The message names the file asked for, not the temporary one.
        const size_t at = message.find(partial);
        if (at != std::string::npos) message.replace(at, partial.size(), path);
        error = message;
        return false;
    };
    if (!WriteDirectly(partial, contents, error)) return failed(error);
    if (fs::exists(status)) {
        fs::permissions(partial, status.permissions(), fs::perm_options::replace, code);
        if (code) return failed("cannot write " + path + ": " + code.message());
    }
    fs::rename(partial, target, code);
    if (code) return failed("cannot write " + path + ": " + code.message());
    return true;
}

bool SameFile(const std::string& path, const std::string& other) {
#if defined(_WIN32)
    std::error_code code;
    return other != "-" && fs::equivalent(path, other, code) && !code;
#else
    // By stat, not fs::equivalent, which fails for two FIFOs or devices
    // ("other" files): a FIFO that is both would hang the plot's open.
    struct stat input, output;
    const int read = other == "-" ? fstat(STDIN_FILENO, &input) : stat(other.c_str(), &input);
    return read == 0 && stat(path.c_str(), &output) == 0 && input.st_dev == output.st_dev &&
           input.st_ino == output.st_ino;
#endif
}
