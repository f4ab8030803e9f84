// The stand-in servers over loopback: each started on an ephemeral port of 127.0.0.1 and
// stopped by the test.

#include <gtest/gtest.h>

#include <httplib.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/settings.h"
#include "standin/standin.h"

namespace mozhou::standin {
namespace {

// The outcome of one GET. The status stays -1 when the client got no response at all, such as a
// refused connection or a timeout, so a failed request never equals an expected 200 or 404.
struct Answered {
  int status = -1;  // -1: no answer at all
  std::string content_type;
  std::string body;
};

// Opens a new client for each request, on loopback at the site's own port, with a 5-second connect
// timeout and a 10-second read timeout. A failed request returns the default Answered: status -1
// and an empty type and body. Because nothing is shared between calls, the threads in
// ServesSeveralClientsAtOnce can call this at the same time.
Answered Get(const Site& site, const std::string& path) {
  httplib::Client client("127.0.0.1", site.port());
  client.set_connection_timeout(5);
  client.set_read_timeout(10);
  const httplib::Result result = client.Get(path);
  if (!result) return {};
  return {result->status, result->get_header_value("Content-Type"), result->body};
}

// One row of the address table: the kind of site that is asked, the path, and the status the site
// must give for it.
struct AddressCase {
  SiteKind kind;
  std::string path;
  int status;
};

TEST(Site, AnswersItsAddressesAndRefusesOthers) {
  // Each kind refuses near misses of its addresses. Qinglan serves sort010/list10_5 but not
  // list10_6, sort10, an empty page or page 0. Yuemo serves xuanhuan pages 1 to 5 but not 0, 6 or
  // "02", and refuses "/xuanhuan" without the slash. The cover server gives 404 when any single
  // part of /files/52/52001/52001s.gif is changed.
  const std::vector<AddressCase> cases = {
      {SiteKind::Notice, "/cnwzsj.html", 200},
      {SiteKind::Notice, "/other.html", 404},
      {SiteKind::Maker, "/", 200},
      {SiteKind::Maker, kMakerArticlePath, 200},
      {SiteKind::Maker, "/article.php?id=15", 404},
      {SiteKind::Maker, "/download/mozhou-1.3.1.zip", 200},
      {SiteKind::Qinglan, "/", 200},
      {SiteKind::Qinglan, "/soft/special/new_0_0_1.html", 200},
      {SiteKind::Qinglan, "/soft/sort010/list10_5.html", 200},
      {SiteKind::Qinglan, "/soft/sort010/list10_6.html", 404},
      {SiteKind::Qinglan, "/soft/sort10/list10_1.html", 404},
      {SiteKind::Qinglan, "/soft/sort01/list1_.html", 404},
      {SiteKind::Qinglan, "/soft/sort01/list1_0.html", 404},
      {SiteKind::Qinglan, "/Shtml12001.html", 200},
      {SiteKind::Qinglan, "/Shtml.html", 404},
      {SiteKind::Qinglan, "/Shtml-.html", 404},
      {SiteKind::Qinglan, "/Shtml99999.html", 404},
      {SiteKind::Qinglan, "/cover/12001.png", 200},
      {SiteKind::Qinglan, "/down/12001.txt", 200},
      {SiteKind::Qinglan, "/down/12007.txt", 404},
      {SiteKind::Yuemo, "/", 200},
      {SiteKind::Yuemo, "/xuanhuan/", 200},
      {SiteKind::Yuemo, "/xuanhuan/1.htm", 200},
      {SiteKind::Yuemo, "/xuanhuan/5.htm", 200},
      {SiteKind::Yuemo, "/xuanhuan/6.htm", 404},
      {SiteKind::Yuemo, "/xuanhuan/0.htm", 404},
      {SiteKind::Yuemo, "/xuanhuan/02.htm", 404},
      {SiteKind::Yuemo, "/xuanhuan", 404},
      {SiteKind::Yuemo, "/lishi/12.htm", 200},
      {SiteKind::Yuemo, "/shuku/", 404},
      {SiteKind::Yuemo, "/xiazai/txt/52001.htm", 200},
      {SiteKind::Yuemo, "/xiazai/txt/52005.htm", 200},
      {SiteKind::Yuemo, "/xiazai/txt/052001.htm", 404},
      {SiteKind::Yuemo, "/xiazai/txt/52999.htm", 404},
      {SiteKind::Yuemo, "/xiazai/txt/.htm", 404},
      {SiteKind::Yuemo, "/images/wanjie.gif", 200},
      {SiteKind::Yuemo, "/images/lianzai.gif", 200},
      {SiteKind::Yuemo, "/images/logo.gif", 404},
      {SiteKind::Yuemo, "/down/52001.txt", 200},
      {SiteKind::Yuemo, "/down/52005.txt", 404},
      {SiteKind::Yuemo, "/down/52999.txt", 404},
      {SiteKind::Yuemo, "/files/52/52001/52001s.gif", 404},
      {SiteKind::Yunjian, "/", 200},
      {SiteKind::YuemoCover, "/", 200},
      {SiteKind::YuemoCover, "/files/52/52001/52001s.gif", 200},
      {SiteKind::YuemoCover, "/files/53/52001/52001s.gif", 404},
      {SiteKind::YuemoCover, "/files/52/52002/52001s.gif", 404},
      {SiteKind::YuemoCover, "/files/52/52001/52002s.gif", 404},
      {SiteKind::YuemoCover, "/files/52/52001/52001.gif", 404},
      {SiteKind::YuemoCover, "/files/52/52999/52999s.gif", 404},
      {SiteKind::YuemoCover, "/files/52001s.gif", 404},
      {SiteKind::YuemoCover, "/xuanhuan/", 404},
  };
  // Each kind is started alone and asked only its own rows. Every answer, including a 404, must
  // have a body, and each 404 must be exactly the shared error page.
  for (SiteKind kind : {SiteKind::Notice, SiteKind::Maker, SiteKind::Qinglan, SiteKind::Yuemo, SiteKind::Yunjian,
                        SiteKind::YuemoCover}) {
    const std::unique_ptr<Site> site = Site::Start({kind});
    ASSERT_TRUE(site);
    EXPECT_EQ(site->Base(), "http://127.0.0.1:" + std::to_string(site->port()));
    for (const AddressCase& address : cases) {
      if (address.kind != kind) continue;
      SCOPED_TRACE(address.path);
      const Answered answer = Get(*site, address.path);
      EXPECT_EQ(answer.status, address.status);
      EXPECT_FALSE(answer.body.empty());
      if (address.status == 404) {
        EXPECT_EQ(answer.body, Error_Page(404));
      }
    }
  }
}

// The pages are compared with the generators' output for this site's own base, so any link printed
// in a page leads back to the server that served it.
TEST(Site, QinglanServesThePagesForItsOwnBase) {
  const std::unique_ptr<Site> site = Site::Start({SiteKind::Qinglan});
  ASSERT_TRUE(site);
  const int number = Qinglan_BookNumber(2, 3, 4);
  const std::string n = std::to_string(number);
  EXPECT_EQ(Get(*site, "/soft/sort01/list1_3.html").body, Qinglan_ListPage(2, 3, site->Base()));
  EXPECT_EQ(Get(*site, "/Shtml" + n + ".html").body, Qinglan_DetailPage(number, site->Base()));

  // A cover must come with the PNG content type and be byte for byte what the generator draws for
  // that book.
  const Answered cover = Get(*site, "/cover/" + n + ".png");
  EXPECT_EQ(cover.content_type, "image/png");
  EXPECT_EQ(cover.body, Qinglan_Cover(number));

  // The site link is a path on this server, so it is requested as it stands and must give the
  // book's archive.
  const Answered archive = Get(*site, Qinglan_SiteLink(number));
  EXPECT_EQ(archive.status, 200);
  EXPECT_EQ(archive.body, Qinglan_Archive(number));
}

TEST(Site, YuemoServesThePagesForItsOwnBaseAndTheCoverServers) {
  // The cover server starts first, because the Yuemo site takes the cover server's base in its
  // options and prints it into its pages.
  const std::unique_ptr<Site> covers = Site::Start({SiteKind::YuemoCover});
  ASSERT_TRUE(covers);
  SiteOptions options{SiteKind::Yuemo};
  options.cover_base = covers->Base();
  const std::unique_ptr<Site> site = Site::Start(options);
  ASSERT_TRUE(site);
  const int number = Yuemo_BookNumber(5, 2, 4);
  const std::string n = std::to_string(number);
  EXPECT_EQ(Get(*site, "/lishi/2.htm").body, Yuemo_ListPage(5, 2, site->Base(), covers->Base()));
  // "/lishi/" and "/lishi/1.htm" must both give page 1 of the list.
  EXPECT_EQ(Get(*site, "/lishi/").body, Yuemo_ListPage(5, 1, site->Base(), covers->Base()));
  EXPECT_EQ(Get(*site, "/lishi/1.htm").body, Yuemo_ListPage(5, 1, site->Base(), covers->Base()));
  EXPECT_EQ(Get(*site, "/xiazai/txt/" + n + ".htm").body, Yuemo_DetailPage(number, site->Base(), covers->Base()));

  // The pages' picture addresses lead to the pictures.
  const std::string cover_address = Yuemo_CoverAddress(number, covers->Base());
  // rfind(prefix, 0) == 0 checks that the address starts with that base. Cutting the base off
  // leaves the path that the cover server is asked for.
  ASSERT_EQ(cover_address.rfind(covers->Base(), 0), 0u);
  const Answered cover = Get(*covers, cover_address.substr(covers->Base().size()));
  EXPECT_EQ(cover.content_type, "image/gif");
  EXPECT_EQ(cover.body, Yuemo_Cover(Yuemo_Book(number)->cover));
  const std::string finished_address = Yuemo_FinishedPictureAddress(number, site->Base());
  ASSERT_EQ(finished_address.rfind(site->Base(), 0), 0u);
  const Answered finished = Get(*site, finished_address.substr(site->Base().size()));
  EXPECT_EQ(finished.status, 200);
  EXPECT_EQ(finished.content_type, "image/gif");

  // A plain client is used here because Answered does not keep the Content-Disposition header.
  httplib::Client client("127.0.0.1", site->port());
  const httplib::Result archive = client.Get(Yuemo_SiteLink(number));
  ASSERT_TRUE(archive);
  EXPECT_EQ(archive->status, 200);
  EXPECT_EQ(archive->body, Yuemo_Archive(number));
  // The archive is offered as a download named after the book's number; for example, 52001 gives
  // "52001.txt".
  EXPECT_EQ(archive->get_header_value("Content-Disposition"), "attachment; filename=\"" + n + ".txt\"");
}

// Started without a cover base, 悦墨网 points at the one the program is configured with.
TEST(Site, YuemoFallsBackToTheConfiguredCoverBase) {
  const std::unique_ptr<Site> site = Site::Start({SiteKind::Yuemo});
  ASSERT_TRUE(site);
  // The list page is generated with settings::YuemoCoverBase() as its cover base, so the served
  // page must name that base.
  EXPECT_EQ(Get(*site, "/wangyou/2.htm").body, Yuemo_ListPage(6, 2, site->Base(), settings::YuemoCoverBase()));
}

// Clients at once on the same books: the covers are drawn once and shared between the
// server's threads (the ThreadSanitizer build runs this too).
TEST(Site, ServesSeveralClientsAtOnce) {
  const std::unique_ptr<Site> site = Site::Start({SiteKind::Qinglan});
  ASSERT_TRUE(site);
  // Four threads each ask for six covers, each followed by the same list page. Each thread writes
  // only its own answers[client], so no lock is needed. client is captured by value so that each
  // thread keeps its own index.
  constexpr int kClients = 4;
  constexpr int kBooks = 6;
  std::vector<std::vector<Answered>> answers(kClients);
  std::vector<std::thread> clients;
  for (int client = 0; client < kClients; ++client) {
    clients.emplace_back([&, client] {
      for (int entry = 1; entry <= kBooks; ++entry) {
        answers[client].push_back(Get(*site, "/cover/" + std::to_string(Qinglan_BookNumber(7, 2, entry)) + ".png"));
        answers[client].push_back(Get(*site, "/soft/sort06/list6_2.html"));
      }
    });
  }
  // Every thread is joined before any answers are read.
  for (std::thread& client : clients) client.join();
  for (const std::vector<Answered>& answered : answers) {
    // Entry k's cover is at index 2(k-1) and the list page is right after it; for example, entry 3
    // gives indices 4 and 5.
    ASSERT_EQ(answered.size(), 2u * kBooks);
    for (int entry = 1; entry <= kBooks; ++entry) {
      EXPECT_EQ(answered[2 * (entry - 1)].body, Qinglan_Cover(Qinglan_BookNumber(7, 2, entry)));
      EXPECT_EQ(answered[2 * (entry - 1) + 1].body, Qinglan_ListPage(7, 2, site->Base()));
    }
  }
}

TEST(Site, NoticeServesTheBlocksItWasStartedWith) {
  NoticeBlock closed;
  closed.state = "关闭";
  // The options give the kind, port 0 and the one block, whose state is set to "关闭".
  const std::unique_ptr<Site> site = Site::Start({SiteKind::Notice, 0, {closed}});
  ASSERT_TRUE(site);
  // The served page must equal Notice_Page for the same blocks, so the block the site was started
  // with reaches its page.
  EXPECT_EQ(Get(*site, "/cnwzsj.html").body, Notice_Page({closed}));
}

TEST(Site, TakenPortIsRefusedAndAStoppedSiteNoLongerAnswers) {
  std::unique_ptr<Site> site = Site::Start({SiteKind::Yuemo});
  ASSERT_TRUE(site);
  const int port = site->port();
  // A second start on a port already in use must give no site, and the first site must keep
  // answering.
  EXPECT_FALSE(Site::Start({SiteKind::Yunjian, port}));
  EXPECT_EQ(Get(*site, "/").status, 200);
  // Resetting destroys the site. After that, a new client with a 2-second connect timeout is
  // expected to get no result from the old port.
  site.reset();

  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(2);
  EXPECT_FALSE(client.Get("/"));
}

}  // namespace
}  // namespace mozhou::standin
