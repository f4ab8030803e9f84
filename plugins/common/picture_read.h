// Reading a picture for a picture control: the plain URL reader (http and https only, its
// 10 s time-out, 16 MiB cap; empty bytes on any failure).
//
// On the GUI thread the read runs on a worker while the window's events keep running, as
// a page fetch does, so a slow picture server never freezes the window; handlers may be
// entered again meanwhile. On any other thread it simply blocks that thread.
#pragma once

#include <string>

namespace mozhou::catalogue {

std::string Picture_Read(const std::string& address);

}  // namespace mozhou::catalogue
