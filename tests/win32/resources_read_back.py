#!/usr/bin/env python3
"""The resources of vrchovar.exe read back with icoutils (wrestool, icotool): the icon holds every
size Windows asks for, the same pictures as the build's .ico; the version information names the
product and the one version, in its numbers and its strings; the manifest declares per-monitor
DPI awareness (v2), long paths and the common controls, and the same version.

    resources_read_back.py PROGRAM.exe VERSION BUILT.ico"""
import pathlib
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

ICON_SIZES = {16, 24, 32, 48, 64, 256}
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"


def resource(program, kind, *options):
    """One resource of the program, by its type number; wrestool's failure ends the test."""
    return subprocess.run(["wrestool", "-x", f"--type={kind}", *options, program],
                          check=True, capture_output=True).stdout


def icon_pictures(icon_file, folder):
    """The pictures of an .ico as icotool lists and extracts them: {listing line: bytes}."""
    listing = subprocess.run(["icotool", "-l", icon_file], check=True, capture_output=True,
                             text=True).stdout.split("\n")
    subprocess.run(["icotool", "-x", "-o", folder, icon_file], check=True)
    pictures = sorted(pathlib.Path(folder).iterdir())
    return {line: picture.read_bytes() for line, picture in zip(filter(None, listing), pictures)}


def check_icon(program, built_icon, problems):
    with tempfile.TemporaryDirectory() as scratch:
        linked = pathlib.Path(scratch) / "linked.ico"
        linked.write_bytes(resource(program, 14))
        (pathlib.Path(scratch) / "linked").mkdir()
        (pathlib.Path(scratch) / "built").mkdir()
        linked_pictures = icon_pictures(linked, pathlib.Path(scratch) / "linked")
        built_pictures = icon_pictures(built_icon, pathlib.Path(scratch) / "built")
    sizes = {int(line.split("--width=")[1].split()[0]) for line in linked_pictures}
    if not ICON_SIZES <= sizes:
        problems.append(f"the icon has the sizes {sorted(sizes)}, not all of {sorted(ICON_SIZES)}")
    if linked_pictures != built_pictures:
        problems.append("the linked icon's pictures are not those of the build's .ico")


def version_nodes(data, at=0):
    """The nodes of a VS_VERSIONINFO block: (key, value bytes, children) of the one at `at`."""
    length, value_length, text = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_end = data.index(b"\0\0", at + 6)
    while (key_end - at - 6) % 2:
        key_end = data.index(b"\0\0", key_end + 1)
    key = data[at + 6:key_end].decode("utf-16-le")
    value_at = (key_end + 2 + 3) & ~3
    value_size = value_length * 2 if text else value_length
    value = data[value_at:value_at + value_size]
    children = []
    child = (value_at + value_size + 3) & ~3
    while child < end:
        node = version_nodes(data, child)
        children.append(node[:3])
        child = (child + node[3] + 3) & ~3
    return key, value, children, length


def check_version(program, version, problems):
    key, fixed, children, _ = version_nodes(resource(program, 16, "--raw"))
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    numbers = [int(part) for part in version.split(".")] + [0, 0, 0]
    expected_ms, expected_ls = numbers[0] << 16 | numbers[1], numbers[2] << 16 | numbers[3]
    if key != "VS_VERSION_INFO" or signature != 0xFEEF04BD:
        problems.append("the version resource is no VS_VERSION_INFO")
    if (file_ms, file_ls, product_ms, product_ls) != (expected_ms, expected_ls) * 2:
        problems.append(f"the version numbers are not {version}")
    strings = {}
    for name, _, tables in children:
        if name == "StringFileInfo":
            for _, _, values in tables:
                for value_name, value, _ in values:
                    strings[value_name] = value.decode("utf-16-le").rstrip("\0")
    expected = {"ProductName": "Vrchovar", "FileVersion": version, "ProductVersion": version,
                "OriginalFilename": "vrchovar.exe"}
    for name, text in expected.items():
        if strings.get(name) != text:
            problems.append(f"the version's {name} is {strings.get(name)!r}, not {text!r}")
    for name in ("FileDescription", "LegalCopyright", "CompanyName"):
        if not strings.get(name):
            problems.append(f"the version has no {name}")


def check_manifest(program, version, problems):
    manifest = ElementTree.fromstring(resource(program, 24, "--raw"))
    identity = manifest.find(f"{ASM_V1}assemblyIdentity")
    numbers = (version.split(".") + ["0"] * 4)[:4]
    if identity is None or identity.get("version") != ".".join(numbers):
        problems.append(f"the manifest's version is not {'.'.join(numbers)}")
    settings = manifest.find(f"{ASM_V3}application/{ASM_V3}windowsSettings")
    wanted = {"dpiAwareness": "PerMonitorV2", "longPathAware": "true"}
    for name, text in wanted.items():
        found = settings.find(SETTINGS_2016 + name) if settings is not None else None
        if found is None or found.text != text:
            problems.append(f"the manifest does not declare {name} {text}")
    controls = [dependency for dependency in manifest.iter(f"{ASM_V1}assemblyIdentity")
                if dependency.get("name") == "Microsoft.Windows.Common-Controls"
                and dependency.get("version") == "6.0.0.0"]
    if not controls:
        problems.append("the manifest does not ask for the common controls 6")


def main():
    program, version, built_icon = sys.argv[1:4]
    problems = []
    check_icon(program, built_icon, problems)
    check_version(program, version, problems)
    check_manifest(program, version, problems)
    for problem in problems:
        print(problem, file=sys.stderr)
    if not problems:
        print("resources: the icon, the version and the manifest read back")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
