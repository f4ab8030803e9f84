// 悦墨网's addresses: "/", "/KEY/" and "/KEY/N.htm", "/xiazai/txt/N.htm",
// "/images/NAME.gif" and the archives "/down/N.txt"; its cover server's: "/" and
// "/files/A/B/NAME.gif".

#include "platform/settings.h"
#include "standin/server_routes.h"

namespace mozhou::standin::routes {
namespace {

// Same lookup as 青岚网's, over categories 1 to 13; 0 means no such key.
int CategoryOfKey(const std::string& key) {
  for (int category = 1; category <= kYuemoCategoryCount; ++category) {
    if (Yuemo_ListKey(category) == key) return category;
  }
  return 0;
}

}  // namespace

void Yuemo(httplib::Server& server, const SiteOptions& options, const std::string& base) {
  // An empty option falls back to the program's own setting, so pages point where the program
  // expects covers.
  const std::string cover_base = options.cover_base.empty() ? settings::YuemoCoverBase() : options.cover_base;
  server.Get("/", [](const httplib::Request&, httplib::Response& response) { Answer(response, Yuemo_HomePage()); });
  // "/xuanhuan/" serves page 1, the same page as "/xuanhuan/1.htm". Because the regex is [a-z]+,
  // only lowercase keys can match.
  server.Get(R"(/([a-z]+)/)", [base, cover_base](const httplib::Request& request, httplib::Response& response) {
    const int category = CategoryOfKey(request.matches[1].str());
    Answer(response, category == 0 ? std::string{} : Yuemo_ListPage(category, 1, base, cover_base));
  });
  server.Get(R"(/([a-z]+)/(\d+)\.htm)",
             [base, cover_base](const httplib::Request& request, httplib::Response& response) {
               const int category = CategoryOfKey(request.matches[1].str());
               // "01.htm" gives page 0 through PlainNumber, which is outside the catalogue, so it
               // is answered with 404.
               const int page = PlainNumber(request.matches[2].str());
               Answer(response, category == 0 ? std::string{} : Yuemo_ListPage(category, page, base, cover_base));
             });
  server.Get(R"(/xiazai/txt/(\d+)\.htm)",
             [base, cover_base](const httplib::Request& request, httplib::Response& response) {
               Answer(response, Yuemo_DetailPage(PlainNumber(request.matches[1].str()), base, cover_base));
             });
  // Names other than the finished-state pictures give an empty body and 404.
  server.Get(R"(/images/([a-z]+)\.gif)", [](const httplib::Request& request, httplib::Response& response) {
    Answer(response, Yuemo_FinishedPicture(request.matches[1].str()), kGifType);
  });
  server.Get(R"(/down/(\d+)\.txt)", [](const httplib::Request& request, httplib::Response& response) {
    const int number = PlainNumber(request.matches[1].str());
    const std::optional<YuemoBook> book = Yuemo_Book(number);
    // Books listed in Yuemo_BooksWithoutDownloads get 404 here, like unlisted numbers.
    Answer(response, book && book->has_downloads ? Yuemo_Archive(number) : std::string{}, kTextType);
    if (response.status == 200) {
      response.set_header("Content-Disposition", "attachment; filename=\"" + std::to_string(number) + ".txt\"");
    }
  });
}

void YuemoCover(httplib::Server& server, const SiteOptions&, const std::string&) {
  server.Get("/", [](const httplib::Request&, httplib::Response& response) {
    Answer(response, YuemoCover_HomePage());
  });
  // Only the cover's own folders: "/files/" + thousands + "/" + number + "/".
  server.Get(R"(/files/[^/]+/([^/]+)/([^/]+)\.gif)", [](const httplib::Request& request, httplib::Response& response) {
    // The middle folder carries the book number. A non-plain folder gives 0 and is refused before
    // any lookup.
    const int number = PlainNumber(request.matches[1].str());
    // The whole path must equal the book's own cover address. "/files/52/52001/52001s.gif" passes,
    // while "/files/51/52001/52001s.gif" or another file name fails. An unlisted number's address
    // is empty and never matches.
    const bool own_folder = number != 0 && Yuemo_CoverAddress(number, "") == request.path;
    // The file name without ".gif", for example "52001s", selects the picture.
    Answer(response, own_folder ? Yuemo_Cover(request.matches[2].str()) : std::string{}, kGifType);
  });
}

}  // namespace mozhou::standin::routes
