/*
 * Turns a palette Picture into GIF bytes in memory with giflib. Encode first rejects malformed
 * pictures, then opens a writer whose output callback appends to a local string. It then writes
 * the screen descriptor, with a colour map padded to a power of two, one full-frame image
 * descriptor and every row from the top. The file is always closed, and any failed step returns an
 * empty string instead of partial bytes.
 */
#include "standin/pages_gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstddef>

namespace mozhou::standin::gif {
namespace {

constexpr int kMaxPalette = 256;
constexpr int kMaxSide = 0xffff;  // the screen descriptor's 16-bit fields
constexpr int kColourResolution = 8;

// UserData is the std::string handed to EGifOpen. Returning count tells giflib that every byte was
// taken.
int AppendTo(GifFileType* file, const GifByteType* bytes, int count) {
  auto* out = static_cast<std::string*>(file->UserData);
  out->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
  return count;
}

bool WellFormed(const Picture& picture) {
  if (picture.width <= 0 || picture.height <= 0 || picture.width > kMaxSide || picture.height > kMaxSide) return false;
  if (picture.palette.empty() || picture.palette.size() > kMaxPalette) return false;
  if (picture.pixels.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
    return false;
  }
  // max_element has something to scan here, because the size checks above guarantee width × height
  // ≥ 1 pixels. With a 3-colour palette only indexes 0 to 2 pass.
  const std::uint8_t highest = *std::max_element(picture.pixels.begin(), picture.pixels.end());
  return highest < picture.palette.size();
}

// giflib takes colour maps of 2, 4, … 256 entries only: the palette padded with black.
std::vector<GifColorType> ColourMap(const std::vector<Colour>& palette) {
  // Starting at 2 gives even a one-colour palette a two-entry map. A 66-colour palette doubles to
  // 128.
  std::size_t size = 2;
  while (size < palette.size()) size *= 2;
  std::vector<GifColorType> colours(size, GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < palette.size(); ++i) {
    colours[i] = GifColorType{palette[i].red, palette[i].green, palette[i].blue};
  }
  return colours;
}

}  // namespace

std::string Encode(const Picture& picture) {
  if (!WellFormed(picture)) return {};
  std::string bytes;
  int error = 0;
  GifFileType* file = EGifOpen(&bytes, AppendTo, &error);
  if (file == nullptr) return {};
  // Passing true selects the GIF89 version.
  EGifSetGifVersion(file, true);

  const std::vector<GifColorType> colours = ColourMap(picture.palette);
  // EGifPutScreenDesc keeps a copy of the map; EGifCloseFile frees that copy.
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  bool ok = map != nullptr &&
            EGifPutScreenDesc(file, picture.width, picture.height, kColourResolution, 0, map) == GIF_OK &&
            EGifPutImageDesc(file, 0, 0, picture.width, picture.height, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> line(static_cast<std::size_t>(picture.width));
  for (int y = 0; ok && y < picture.height; ++y) {
    const auto row = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
    // Each row is copied into a separate GifPixelType buffer because EGifPutLine takes a non-const
    // line pointer.
    std::copy(row, row + picture.width, line.begin());
    ok = EGifPutLine(file, line.data(), picture.width) == GIF_OK;
  }
  // The file is closed even after a failed step so giflib frees it. A failed close also empties
  // the result.
  if (EGifCloseFile(file, &error) != GIF_OK) ok = false;
  // Frees this function's own map, which stays separate from the copy the close released.
  GifFreeMapObject(map);
  return ok ? bytes : std::string{};
}

}  // namespace mozhou::standin::gif
