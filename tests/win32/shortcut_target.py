"""Prints the target and the working folder of a Windows shortcut (.lnk), one a line, as the
shell link format stores them: the target's local path in the link's LinkInfo, the working folder
in its string data. For the installer's test, which starts what the Start menu entry starts.

    shortcut_target.py FILE.lnk
"""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR, IS_UNICODE = (
    0x1, 0x2, 0x4, 0x8, 0x10, 0x80)


def read_link(data):
    if struct.unpack_from("<I", data, 0)[0] != 0x4C:
        raise ValueError("not a shell link")
    (flags,) = struct.unpack_from("<I", data, 20)
    position = 0x4C
    if flags & HAS_ID_LIST:
        position += 2 + struct.unpack_from("<H", data, position)[0]
    target = None
    if flags & HAS_LINK_INFO:
        size, _, _, _, path_offset = struct.unpack_from("<IIIII", data, position)
        end = data.index(b"\0", position + path_offset)
        target = data[position + path_offset : end].decode("latin-1")
        position += size
    strings = {}
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR):
        if not flags & flag:
            continue
        (count,) = struct.unpack_from("<H", data, position)
        position += 2
        width = 2 if flags & IS_UNICODE else 1
        raw = data[position : position + count * width]
        strings[flag] = raw.decode("utf-16-le" if width == 2 else "latin-1").rstrip("\0")
        position += count * width
    return target, strings.get(HAS_WORKING_DIR, "")


if __name__ == "__main__":
    target, working_dir = read_link(open(sys.argv[1], "rb").read())
    print(target)
    print(working_dir)
