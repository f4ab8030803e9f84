// GIF pictures for the stand-in sites: a palette picture encoded by giflib.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mozhou::standin::gif {

struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

// A picture in palette form: `pixels` row by row from the top, each an index into
// `palette`.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Colour> palette;        // 1 to 256 colours
  std::vector<std::uint8_t> pixels;   // width × height
};

// The picture as GIF89a bytes; empty when the picture is malformed (no pixels, a size
// that does not fit, an index outside the palette) or giflib fails.
std::string Encode(const Picture& picture);

}  // namespace mozhou::standin::gif
