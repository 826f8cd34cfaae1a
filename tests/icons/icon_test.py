"""Checks the icon the build drew (buildtools/icongen) in every size:

    icon_test.py ICON_FOLDER

Each hicolor PNG has its folder's size, a transparent background and a shape that fills a fair part
of the square; the foot of the hills lies on whole pixels (a row of full opacity), so that 16 and 24
pixels stay crisp; and the Windows .ico, read by icoutils' icotool, holds the sizes up to 256 with
the very pixels of the PNGs.
"""
import os
import subprocess
import sys
import tempfile

from png_pixels import read_png

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message, file=sys.stderr)


def check_png(size, path):
    width, height, colour_type, rows = read_png(path)
    if (width, height, colour_type) != (size, size, 6):
        fail(f"{path}: {width} x {height}, colour type {colour_type}; wanted {size} x {size} RGBA")
        return
    corners = [rows[0][0], rows[0][-1], rows[-1][0], rows[-1][-1]]
    if any(pixel[3] != 0 for pixel in corners):
        fail(f"{size} px: a corner is not transparent: {corners}")
    alphas = [pixel[3] for row in rows for pixel in row]
    opaque = sum(alpha == 255 for alpha in alphas) / len(alphas)
    clear = sum(alpha == 0 for alpha in alphas) / len(alphas)
    if not 0.3 <= opaque <= 0.7 or clear < 0.25:
        fail(f"{size} px: {opaque:.0%} opaque and {clear:.0%} transparent pixels")
    # The foot: the lowest row that has any opaque pixel has them from edge to edge of the shape,
    # without half-covered pixels inside its span.
    foot = max(y for y, row in enumerate(rows) if any(pixel[3] == 255 for pixel in row))
    span = [x for x, pixel in enumerate(rows[foot]) if pixel[3] > 0]
    if any(rows[foot][x][3] != 255 for x in range(span[0] + 1, span[-1])):
        fail(f"{size} px: the foot (row {foot}) is blurred: {[p[3] for p in rows[foot]]}")
    if any(pixel[3] != 0 for row in rows[foot + 1 :] for pixel in row):
        fail(f"{size} px: half-covered pixels below the foot")
    # The bands: the small sizes keep at least the green, light green and yellow of the program.
    colours = {pixel[:3] for row in rows for pixel in row if pixel[3] == 255}
    for name, colour in (("green", (0x00, 0xAA, 0x00)), ("light green", (0x55, 0xFF, 0x55)), ("yellow", (0xFF, 0xFF, 0x55))):
        if colour not in colours:
            fail(f"{size} px: no {name} band")
    return rows


def check_ico(ico, pictures):
    listing = subprocess.run(["icotool", "-l", ico], capture_output=True, text=True, check=True).stdout
    sizes = [int(word.split("=")[1]) for word in listing.split() if word.startswith("--width=")]
    if sizes != [size for size in SIZES if size <= 256]:
        fail(f"the .ico holds the sizes {sizes}")
    if "--bit-depth=32" not in listing or any(
        line and "--bit-depth=32" not in line for line in listing.splitlines()
    ):
        fail(f"an .ico entry is not 32-bit: {listing}")
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run(["icotool", "-x", "-o", folder, ico], check=True)
        for name in sorted(os.listdir(folder)):
            size = int(name.split("_")[2].split("x")[0])
            _, _, _, rows = read_png(os.path.join(folder, name))
            if rows != pictures.get(size):
                fail(f"the .ico's {size} px picture differs from hicolor/{size}x{size}")


def main():
    folder = sys.argv[1]
    pictures = {}
    for size in SIZES:
        rows = check_png(size, os.path.join(folder, "hicolor", f"{size}x{size}", "apps", "vrchovar.png"))
        if rows is not None:
            pictures[size] = rows
    check_ico(os.path.join(folder, "vrchovar.ico"), pictures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
