// What a picture's first bytes say: its format and size, read from the header of a GIF,
// PNG, JPEG or BMP file; nothing is decoded beyond that.
#pragma once

#include <optional>
#include <string>

namespace mozhou::check {

// "GIF 93×54", "PNG 170×210", "JPEG"; nullopt for bytes that are none of these or give
// an empty size.
std::optional<std::string> Picture_Describe(const std::string& bytes);

}  // namespace mozhou::check
