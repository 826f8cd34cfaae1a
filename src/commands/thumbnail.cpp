// The picture is fitted to the whole relief first, so the thumbnail has no empty border beyond the
// transparent corners of the relief's oblique shape.
#include "commands/thumbnail.h"

#include <algorithm>

#include "commands/relief_picture.h"
#include "commands/thumbnail_picture.h"
#include "host/frame/png_images.h"

std::vector<uint8_t> ThumbnailPng(const Relief& relief, int size) {
  ReliefView view;
  view.view_screen = true;
  view.triangles = true;
  view.fit = true;
  const Picture picture = DrawReliefPicture(relief, view);
  const bool wide = picture.width >= picture.height;
  const int width = wide ? size : std::max(1, size * picture.width / picture.height);
  const int height = wide ? std::max(1, size * picture.height / picture.width) : size;
  return png_images::EncodeRgba(width, height, ThumbnailRgba(picture, width, height),
                                png_images::kThumbnailCompression);
}
