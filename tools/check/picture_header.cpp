/*
 * Names a picture's format from its leading signature bytes and, for GIF, PNG and BMP, reads width
 * and height at fixed header offsets. It returns nullopt for unknown bytes or a zero dimension.
 */
#include "tools/check/picture_header.h"

#include <cstdint>

namespace mozhou::check {
namespace {

std::uint32_t Byte(const std::string& bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }
// Reads two bytes low byte first, so the bytes 0x5D, 0x00 at `at` give 93.
std::uint32_t Little16(const std::string& b, std::size_t at) { return Byte(b, at) | Byte(b, at + 1) << 8; }
std::uint32_t Little32(const std::string& b, std::size_t at) { return Little16(b, at) | Little16(b, at + 2) << 16; }
// PNG stores its header numbers high byte first, so it uses this reader while GIF and BMP use the
// little-endian ones.
std::uint32_t Big32(const std::string& b, std::size_t at) {
  return Byte(b, at) << 24 | Byte(b, at + 1) << 16 | Byte(b, at + 2) << 8 | Byte(b, at + 3);
}

std::optional<std::string> Sized(const char* format, std::uint32_t width, std::uint32_t height) {
  // A zero width or height makes the whole description nullopt, so a header that reads as empty
  // counts as no picture.
  if (width == 0 || height == 0) return std::nullopt;
  return std::string(format) + " " + std::to_string(width) + "×" + std::to_string(height);
}

}  // namespace

std::optional<std::string> Picture_Describe(const std::string& bytes) {
  if (bytes.size() >= 10 && (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a"))) {
    return Sized("GIF", Little16(bytes, 6), Little16(bytes, 8));
  }
  if (bytes.size() >= 24 && bytes.starts_with("\x89PNG\r\n\x1a\n") && bytes.compare(12, 4, "IHDR") == 0) {
    return Sized("PNG", Big32(bytes, 16), Big32(bytes, 20));
  }
  if (bytes.size() >= 26 && bytes.starts_with("BM")) return Sized("BMP", Little32(bytes, 18), Little32(bytes, 22));
  // JPEG is named without a size, since no size is read for it; the size test asks for four bytes
  // though the signature compared is three.
  if (bytes.size() >= 4 && bytes.starts_with("\xFF\xD8\xFF")) return "JPEG";
  return std::nullopt;
}

}  // namespace mozhou::check
