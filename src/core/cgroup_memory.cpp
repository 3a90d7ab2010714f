// The memory cgroups of the process, read through buffers on the stack
// (core/file_lines.h): no heap, no stdio, and safe from any thread.
#include "core/cgroup_memory.h"

#include <cstdint>

#if defined(__linux__)
#include <cstring>

#include "core/file_lines.h"
#endif

namespace velkora {

std::size_t GroupRoom(std::size_t limit, std::size_t usage, std::size_t inactiveFile) noexcept {
    const std::size_t held = usage > inactiveFile ? usage - inactiveFile : 0;
    return limit > held ? limit - held : 0;
}

#if defined(__linux__)

namespace {

// Paths of the cgroup file system: a mount point and a group's path within
// it. Longer ones are not followed.
constexpr std::size_t kPath = 1024;

// The number a one-line file holds, SIZE_MAX when it cannot be read.
std::size_t FileNumber(const char* path) {
    Lines lines(path);
    const char* line = lines.Next();
    return line != nullptr ? Number(line) : SIZE_MAX;
}

// The value of the "name value" line of a memory.stat, 0 when it has none.
std::size_t StatValue(const char* path, const char* name) {
    Lines lines(path);
    const std::size_t length = std::strlen(name);
    for (const char* line = lines.Next(); line != nullptr; line = lines.Next()) {
        if (std::strncmp(line, name, length) == 0 && line[length] == ' ') {
            const std::size_t value = Number(line + length + 1);
            return value == SIZE_MAX ? 0 : value;
        }
    }
    return 0;
}

// Whether the comma-separated list holds word.
bool Lists(const char* list, const char* word) {
    const std::size_t length = std::strlen(word);
    for (const char* p = list;;) {
        const char* comma = std::strchr(p, ',');
        const std::size_t n = comma != nullptr ? static_cast<std::size_t>(comma - p) : std::strlen(p);
        if (n == length && std::strncmp(p, word, length) == 0) return true;
        if (comma == nullptr) return false;
        p = comma + 1;
    }
}

// Copies text into to (kPath bytes); false when it does not fit.
bool Copy(char* to, const char* text) {
    const std::size_t length = std::strlen(text);
    if (length >= kPath) return false;
    std::memcpy(to, text, length + 1);
    return true;
}

// The next space-separated field of a mount table line, NUL-terminated in
// place; null at the end of the line.
char* Field(char*& cursor) {
    if (cursor == nullptr || *cursor == '\0') return nullptr;
    char* field = cursor;
    char* space = std::strchr(cursor, ' ');
    if (space != nullptr) {
        *space = '\0';
        cursor = space + 1;
    } else {
        cursor = nullptr;
    }
    return field;
}

// The mount table writes a space, a tab, a newline and a backslash in a
// path as three octal digits after a backslash: undone in place.
void Unescape(char* path) {
    char* to = path;
    for (const char* from = path; *from != '\0'; ++from) {
        if (from[0] == '\\' && from[1] >= '0' && from[1] <= '3' && from[2] >= '0' && from[2] <= '7' &&
            from[3] >= '0' && from[3] <= '7') {
            *to++ = static_cast<char>((from[1] - '0') * 64 + (from[2] - '0') * 8 + (from[3] - '0'));
            from += 3;
        } else {
            *to++ = *from;
        }
    }
    *to = '\0';
}

// One hierarchy: the group's path in it (from /proc/self/cgroup), then the
// directory of that group (through the mount table).
struct Hierarchy {
    bool inGroup = false;
    char path[kPath];
    bool mounted = false;
    char directory[kPath];
    std::size_t mountLength = 0;  // the mount point's part of directory
};

// Fills path of the v1 memory hierarchy and of the unified one.
void ReadGroups(Hierarchy& v1, Hierarchy& v2) {
    Lines lines("/proc/self/cgroup");
    for (char* line = lines.Next(); line != nullptr; line = lines.Next()) {
        // hierarchy-ID:controller-list:cgroup-path
        char* first = std::strchr(line, ':');
        if (first == nullptr) continue;
        char* second = std::strchr(first + 1, ':');
        if (second == nullptr) continue;
        *first = '\0';
        *second = '\0';
        const char* controllers = first + 1;
        const char* path = second + 1;
        if (std::strcmp(line, "0") == 0 && *controllers == '\0') {
            v2.inGroup = Copy(v2.path, path);
        } else if (Lists(controllers, "memory")) {
            v1.inGroup = Copy(v1.path, path);
        }
    }
}

// The group's directory under a mount of its hierarchy: the mount point,
// then the group's path below the mount's root (the root is the group's
// path itself in a container without a cgroup namespace, "/" with one).
bool Place(Hierarchy& h, const char* root, const char* mountPoint) {
    const char* below = h.path;
    if (std::strcmp(root, "/") != 0) {
        const std::size_t length = std::strlen(root);
        if (std::strncmp(h.path, root, length) != 0 || (h.path[length] != '/' && h.path[length] != '\0')) {
            return false;  // the group lies outside what this mount shows
        }
        below = h.path + length;
    }
    const std::size_t mountLength = std::strlen(mountPoint);
    const std::size_t belowLength = std::strlen(below);
    if (mountLength + belowLength >= kPath) return false;
    std::memcpy(h.directory, mountPoint, mountLength);
    std::memcpy(h.directory + mountLength, below, belowLength + 1);
    // No trailing slash: the walk up strips one component at a time.
    std::size_t end = mountLength + belowLength;
    while (end > 1 && h.directory[end - 1] == '/') h.directory[--end] = '\0';
    h.mountLength = mountLength;
    h.mounted = true;
    return true;
}

// Fills directory of each hierarchy the process is in, from the first
// mount of it that shows its group.
void ReadMounts(Hierarchy& v1, Hierarchy& v2) {
    Lines lines("/proc/self/mountinfo");
    for (char* line = lines.Next(); line != nullptr; line = lines.Next()) {
        // id parent major:minor root mount-point options [optional...] - type source super-options
        char* cursor = line;
        Field(cursor);
        Field(cursor);
        Field(cursor);
        char* root = Field(cursor);
        char* mountPoint = Field(cursor);
        char* field = Field(cursor);
        while (field != nullptr && std::strcmp(field, "-") != 0) field = Field(cursor);
        const char* type = Field(cursor);
        Field(cursor);
        const char* options = Field(cursor);
        if (mountPoint == nullptr || type == nullptr || options == nullptr) continue;
        Hierarchy* h = nullptr;
        if (std::strcmp(type, "cgroup2") == 0) {
            h = &v2;
        } else if (std::strcmp(type, "cgroup") == 0 && Lists(options, "memory")) {
            h = &v1;
        }
        if (h == nullptr || !h->inGroup || h->mounted) continue;
        Unescape(root);
        Unescape(mountPoint);
        Place(*h, root, mountPoint);
    }
}

// dir/name in to (kPath + 32 bytes).
void FilePath(char* to, const char* dir, const char* name) {
    const std::size_t d = std::strlen(dir), n = std::strlen(name);
    std::memcpy(to, dir, d);
    to[d] = '/';
    std::memcpy(to + d + 1, name, n + 1);
}

// Limits of 2^62 bytes and more are no limit: the v1 root's and an unset
// v1 group's 0x7FFFFFFFFFFFF000.
constexpr unsigned long long kNoLimit = 1ull << 62;

// The least GroupRoom from the group's directory up to its mount point.
std::size_t HierarchyRoom(Hierarchy& h, bool unified) {
    if (!h.mounted) return SIZE_MAX;
    std::size_t room = SIZE_MAX;
    char file[kPath + 32];
    char* const dir = h.directory;
    for (;;) {
        FilePath(file, dir, unified ? "memory.max" : "memory.limit_in_bytes");
        const std::size_t limit = FileNumber(file);
        if (limit != SIZE_MAX && limit < kNoLimit) {
            FilePath(file, dir, unified ? "memory.current" : "memory.usage_in_bytes");
            const std::size_t usage = FileNumber(file);
            FilePath(file, dir, "memory.stat");
            // v1's total_ figures take in the groups below, as its usage does.
            const std::size_t inactive = StatValue(file, unified ? "inactive_file" : "total_inactive_file");
            const std::size_t left = GroupRoom(limit, usage == SIZE_MAX ? 0 : usage, inactive);
            if (left < room) room = left;
        }
        // One component up, no further than the mount point.
        std::size_t end = std::strlen(dir);
        if (end <= h.mountLength) break;
        while (end > h.mountLength && dir[end - 1] != '/') --end;
        if (end > h.mountLength) --end;  // the slash itself
        dir[end] = '\0';
    }
    return room;
}

}  // namespace

std::size_t CgroupRoom() noexcept {
    Hierarchy v1, v2;
    ReadGroups(v1, v2);
    if (!v1.inGroup && !v2.inGroup) return SIZE_MAX;
    ReadMounts(v1, v2);
    const std::size_t a = HierarchyRoom(v1, false), b = HierarchyRoom(v2, true);
    return a < b ? a : b;
}

#else

std::size_t CgroupRoom() noexcept { return SIZE_MAX; }

#endif

}  // namespace velkora
