// PNG files of frames. A frame is stored as its indices and the colours they use (png_images.h),
// so a screenshot is exact and small. A picture is encoded in memory and written as a whole file
// (file_publishing.h), so a full disk leaves no truncated or empty file and nothing planted at a
// name is written through.
#include "host/frame/png_writer.h"

#include <errno.h>

#include <vector>

#include "host/frame/png_images.h"
#include "host/system/file_publishing.h"

namespace {

// The frame's rows side by side, whatever its pitch, encoded with only the colours it uses.
int WriteFrame(const std::string& path, const Frame& frame, file_publishing::Placing placing) {
  std::vector<uint8_t> indices;
  indices.reserve(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height));
  for (int y = 0; y < frame.height; ++y) {
    indices.insert(indices.end(), frame.Row(y), frame.Row(y) + frame.width);
  }
  const std::vector<uint8_t> bytes = png_images::EncodeIndexed(
      {frame.width, frame.height, indices, *frame.palette}, png_images::kPictureCompression);
  if (bytes.empty()) return ENOMEM;
  return file_publishing::WriteWhole(path, bytes, placing);
}

}  // namespace

bool WritePalettedPng(const std::string& path, const Frame& frame) {
  return WriteFrame(path, frame, file_publishing::Placing::Replace) == 0;
}

int WriteNewPalettedPng(const std::string& path, const Frame& frame) {
  return WriteFrame(path, frame, file_publishing::Placing::OnlyWhereFree);
}
