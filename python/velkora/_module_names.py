"""The file names of velkora_c, the C interface module, on each platform: the
installed name first (the one the package's build puts beside the package,
and the loader tries first), then the name of a development link.

Both the loader (_library.py) and the package's build (setup.py) read this
table; setup.py loads this file by its path, without importing the package,
whose import loads the module it is about to build."""
import sys

_BY_PLATFORM = {
    "win32": ("velkora_c.dll",),
    "darwin": ("libvelkora_c.0.dylib", "libvelkora_c.dylib"),
}
_ELSEWHERE = ("libvelkora_c.so.0", "libvelkora_c.so")


def module_names(platform=sys.platform):
    """The names of the module on platform (a sys.platform value), the
    installed name first."""
    return _BY_PLATFORM.get(platform, _ELSEWHERE)
