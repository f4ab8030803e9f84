// 青岚网's addresses: "/", "/soft/KEY_PAGE.html", "/Shtml" + N + ".html",
// "/cover/N.png" and the archives "/down/N.txt".

#include "standin/server_routes.h"

namespace mozhou::standin::routes {
namespace {

// Scans categories 1 to 15 against Qinglan_ListKey and returns the first match; 0 means no
// category has this key, and the handlers answer that with 404.
int CategoryOfKey(const std::string& key) {
  for (int category = 1; category <= kQinglanCategoryCount; ++category) {
    if (Qinglan_ListKey(category) == key) return category;
  }
  return 0;
}

}  // namespace

void Qinglan(httplib::Server& server, const SiteOptions&, const std::string& base) {
  server.Get("/", [base](const httplib::Request&, httplib::Response& response) {
    Answer(response, Qinglan_HomePage(base));
  });
  // The key holds "/" and "_" itself ("special/new_0_0"): the page is what follows the
  // last "_".
  server.Get(R"(/soft/(.+)_(\d+)\.html)", [base](const httplib::Request& request, httplib::Response& response) {
    const int category = CategoryOfKey(request.matches[1].str());
    // An unknown key gives an empty body, so Answer sends 404. PlainNumber turns a page such as
    // "03" into 0, which lies outside the catalogue, so that page is empty and also answered with
    // 404.
    Answer(response, category == 0 ? std::string{} : Qinglan_ListPage(category, PlainNumber(request.matches[2].str()), base));
  });
  server.Get(R"(/Shtml(\d+)\.html)", [base](const httplib::Request& request, httplib::Response& response) {
    Answer(response, Qinglan_DetailPage(PlainNumber(request.matches[1].str()), base));
  });
  server.Get(R"(/cover/(\d+)\.png)", [](const httplib::Request& request, httplib::Response& response) {
    Answer(response, Qinglan_Cover(PlainNumber(request.matches[1].str())), kPngType);
  });
  server.Get(R"(/down/(\d+)\.txt)", [](const httplib::Request& request, httplib::Response& response) {
    const int number = PlainNumber(request.matches[1].str());
    const std::optional<QinglanBook> book = Qinglan_Book(number);
    // A listed book whose detail page has no download links gets 404 here as well, even though
    // Qinglan_Archive would produce its text.
    Answer(response, book && book->has_downloads ? Qinglan_Archive(number) : std::string{}, kTextType);
    // The attachment header goes only on a served archive, so a 404 page is never offered as a
    // ".txt" download.
    if (response.status == 200) {
      response.set_header("Content-Disposition", "attachment; filename=\"" + std::to_string(number) + ".txt\"");
    }
  });
}

}  // namespace mozhou::standin::routes
