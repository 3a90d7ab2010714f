// The memory cgroups of a Linux process: the one it is in and every one
// above it, in the hierarchy of the v1 memory controller and in the unified
// (v2) hierarchy, found through /proc/self/cgroup and the mount table
// /proc/self/mountinfo. A container's memory limit (docker run --memory, a
// Kubernetes limit) is one of them; when the group reaches it, the kernel
// ends one of its processes.
#ifndef VELKORA_SRC_CORE_CGROUP_MEMORY_H
#define VELKORA_SRC_CORE_CGROUP_MEMORY_H

#include <cstddef>

namespace velkora {

// What a cgroup lets its processes still obtain: its limit (v1
// memory.limit_in_bytes, v2 memory.max) less what it holds, which is its
// usage (memory.usage_in_bytes, memory.current) less its inactive file
// pages (memory.stat), which the kernel drops before it ends a process; the
// group's working set, as the Kubernetes kubelet counts it. Zero when the
// group holds its limit or more.
std::size_t GroupRoom(std::size_t limit, std::size_t usage, std::size_t inactiveFile) noexcept;

// The least GroupRoom over the process's memory cgroup and every one above
// it, up to the root of what the mount table shows (in a container, its own
// group). SIZE_MAX when no group limits it or none can be read (no cgroup
// file system, or not Linux). Read anew at every call: a process may be
// moved to another group, and a limit changed, while it runs. A group's
// swap allowance (memory.swap.max, memory.memsw.limit_in_bytes) is not
// counted: a call that fits only by swapping the group out is refused.
std::size_t CgroupRoom() noexcept;

}  // namespace velkora

#endif  // VELKORA_SRC_CORE_CGROUP_MEMORY_H
