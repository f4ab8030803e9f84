// The steps the site walks share: reading a page with its status, counting a pattern's
// matches (with the departure when there are none), reading a picture, and judging a
// download link.
#pragma once

#include <string>

#include "tools/check/site_check.h"
#include "toolkit/regex_object.h"

namespace mozhou::check {

struct Page {
  std::string address;
  int status = 0;    // 0 when nothing answered
  std::string text;  // the body as the program reads it
};

Page Page_Read(const std::string& address);

// "HTTP 200, 8 KiB"; OK when the status is 2xx and the body holds something.
Check Check_Answers(const std::string& name, const Page& page);

// Runs `pattern` over the page into `regex` and checks it found at least one match;
// `unit` names what a match is ("row", "match").
Check Check_Pattern(const std::string& name, RegexObject& regex, const std::string& pattern, const Page& page,
                    const char* unit = "match");

// OK when the address answers with a GIF, PNG, JPEG or BMP picture.
Check Check_Picture(const std::string& name, const std::string& address);

// OK when the link, resolved against the site as the download button does, is an http
// or https address.
Check Check_SiteLink(const std::string& name, const std::string& link, const std::string& site_base);
// OK when the Thunder link decodes to an http or https address.
Check Check_ThunderLink(const std::string& name, const std::string& link);

}  // namespace mozhou::check
