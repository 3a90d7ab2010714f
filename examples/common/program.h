// What the example programs share: their failure messages, their help and
// version, an input that must be a readable file (not a directory), and
// outputs whose every write is checked, so that a full disk or a closed pipe
// is an error, not a silent loss.
#ifndef VELKORA_EXAMPLES_COMMON_PROGRAM_H
#define VELKORA_EXAMPLES_COMMON_PROGRAM_H

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

// Opens path for reading into file. On failure returns false and sets error
// to "cannot open PATH: reason" (a directory is refused by name).
bool OpenInput(const std::string& path, std::ifstream& file, std::string& error);

// Why a write failed, from the errno it left (0: "write error").
std::string WriteFailure(int error);

// Flushes and closes stream, written under name ("standard output" or a
// file's name). Returns false, with error set to "cannot write NAME:
// reason", when any write to it or the flush or the close failed.
bool FinishOutput(std::FILE* stream, const std::string& name, std::string& error);

// Prints "program: message" on standard error; returns status, the exit
// status to give.
int Fail(const char* program, const std::string& message, int status = 1);

// The one message of a failure to obtain memory.
constexpr const char* kOutOfMemory = "out of memory";

// Runs a program's work, run(), and returns its exit status. A failure to
// obtain memory, the library's (its thrown char*) or the program's own
// (std::bad_alloc), becomes "program: out of memory" on standard error and
// exit 1, not an abort.
int RunReportingFailures(const char* program, const std::function<int()>& run);

// Prints text on standard output and finishes it: returns 0, or 1 after
// saying why it could not be written. For --help and --version.
int PrintAll(const char* program, const std::string& text);

// Beyond a file size limit (ulimit -f) a write then fails with EFBIG, and is
// reported as any failed write is ("File too large"), rather than the
// program killed by SIGXFSZ with its output cut and no word. Called first
// in main.
void IgnoreFileSizeSignal();

// "program (Velkora 1.2.3)" and a new line.
std::string VersionLine(const char* program);

#endif  // VELKORA_EXAMPLES_COMMON_PROGRAM_H
