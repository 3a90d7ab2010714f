// A file that the example programs write (fit's plot): replaced only once
// the new contents are whole, and as the file it was: its permissions kept,
// a symbolic link left a link with the file it names replaced. An input of
// the run is never such a file.
#ifndef VELKORA_EXAMPLES_COMMON_WHOLE_FILE_H
#define VELKORA_EXAMPLES_COMMON_WHOLE_FILE_H

#include <string>

// Writes contents to the file path, replacing it, checked as FinishOutput
// does: through a temporary file beside it that is renamed over it at the
// end, so that a failed write (a full disk, a file size limit) leaves the old
// file or none, never a cut one. A symbolic link is followed to the file it
// names (which need not exist yet), and the temporary file is made beside
// that one, on its file system; an existing file's permission bits are
// given to the new one. A path that exists and is no regular file (a
// device, a pipe) is written directly.
bool WriteWholeFile(const std::string& path, const std::string& contents, std::string& error);

// Whether path and other are one existing file (the same device and inode,
// whatever their names and links). other "-" is standard input, compared
// where the platform tells its file.
bool SameFile(const std::string& path, const std::string& other);

#endif  // VELKORA_EXAMPLES_COMMON_WHOLE_FILE_H
