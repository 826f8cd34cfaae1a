/* The floor of a command's start: a C program linked to libpng and zlib alone, which prints their
   versions as `vrchovar --version` prints its own (scripts/measure-commands). */
#include <png.h>
#include <stdio.h>
#include <zlib.h>

int main(void) {
  printf("libpng %lu, zlib %s\n", (unsigned long)png_access_version_number(), zlibVersion());
  return 0;
}
