// Every misbehaving server against the three roads a page takes into the program: the
// fetch itself (on a plain thread, and on the GUI thread where it waits in a nested event
// loop), the category step of the 青岚 window and the category step of the 悦墨 window.
//
// Whatever the server does, the command ends within the fetch's time-out plus one
// second, resident memory rises by less than kMemoryBound, the desktop is handed nothing
// but web addresses, and the client lets go of every connection it opened. The windows
// show no rows afterwards and still load a good page.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "platform/codepage.h"
#include "platform/cookie_store.h"
#include "platform/event_pump.h"
#include "plugins/common/catalogue_frame.h"
#include "plugins/qinglan/catalogue_window.h"
#include "plugins/qinglan/catalogue_window_table.h"
#include "plugins/qinglan/kept_texts.h"
#include "plugins/yuemo/catalogue_window.h"
#include "plugins/yuemo/catalogue_window_table.h"
#include "plugins/yuemo/kept_texts.h"
#include "tests/hostile/hostile_server.h"
#include "tests/hostile/peak_memory.h"
#include "tests/qinglan/catalogue_pages.h"
#include "tests/support/http_fixture.h"
#include "tests/support/scripted_desktop_scope.h"
#include "tests/yuemo/yuemo_pages.h"
#include "toolkit/web_fetch.h"

namespace mozhou::hostile {
namespace {

using Clock = std::chrono::steady_clock;
using testing::LoopbackServer;

// The default time-out of a fetch and one second for everything around it.
constexpr auto kCommandBound = std::chrono::seconds(kFetchDefaultTimeoutSeconds + 1);
// After its command has ended the client lets go of its connections: a cancelled
// transfer stops within a few poll intervals. Generous, for a loaded machine.
constexpr auto kLetGoBound = std::chrono::seconds(15);
// ThreadSanitizer keeps shadow cells beside every byte the program touches, four bytes
// of shadow and half a byte of meta for each: there the resident memory is about five
// and a half times the program's.
#if defined(__SANITIZE_THREAD__)
constexpr std::size_t kResidentPerProgramByte = 6;
#else
constexpr std::size_t kResidentPerProgramByte = 1;
#endif
// The fetch keeps at most a 64 MiB body; the 200 MB and the endless bodies must not
// take more than this on their way to being dropped.
constexpr std::size_t kMiB = 1024 * 1024;
constexpr std::size_t kMemoryBound = 256 * kMiB * kResidentPerProgramByte;

constexpr const char* kDone = "跳转完毕.";
constexpr const char* kNoCovers = "http://127.0.0.1:1";

// What the fetch hands back for a misbehaviour.
enum class FetchGives {
  Nothing,         // a failed exchange: empty bytes
  TimeoutMessage,  // the time-out came first
  Payload,         // the body bytes exactly as served, undecoded
};

struct HostileCase {
  Misbehaviour misbehaviour;
  FetchGives gives;
};

const HostileCase kCases[] = {
    {Misbehaviour::NeverAnswers, FetchGives::TimeoutMessage},
    {Misbehaviour::OneBytePerSecond, FetchGives::TimeoutMessage},
    {Misbehaviour::EndlessChunked, FetchGives::Nothing},
    {Misbehaviour::EndlessUnsized, FetchGives::Nothing},
    {Misbehaviour::HugeBody, FetchGives::Nothing},
    {Misbehaviour::HeaderFlood, FetchGives::Nothing},
    {Misbehaviour::RedirectLoop, FetchGives::Nothing},
    {Misbehaviour::ResetMidBody, FetchGives::Nothing},
    {Misbehaviour::ShortBody, FetchGives::Nothing},
    {Misbehaviour::GarbageChunkSize, FetchGives::Nothing},
    {Misbehaviour::OverflowChunkSize, FetchGives::Nothing},
    // The fetch asks for no encoding, so it decodes none: the bytes come as they were
    // sent, and the bomb never expands.
    {Misbehaviour::FalseGzip, FetchGives::Payload},
    {Misbehaviour::GzipBomb, FetchGives::Payload},
    {Misbehaviour::RefusedPort, FetchGives::Nothing},
    {Misbehaviour::TlsGarbage, FetchGives::Nothing},
};

std::string CaseName(const ::testing::TestParamInfo<HostileCase>& info) {
  return Misbehaviour_Name(info.param.misbehaviour);
}

// How a case reads in test listings.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << Misbehaviour_Name(c.misbehaviour); }

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// "open|http://..." or "download|https://...", any letter case in the scheme.
bool IsWebAddressHandOff(const std::string& line) {
  const std::size_t bar = line.find('|');
  if (bar == std::string::npos) return false;
  const std::string kind = line.substr(0, bar);
  if (kind != "open" && kind != "download") return false;
  std::string scheme = line.substr(bar + 1, 8);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme.rfind("http://", 0) == 0 || scheme == "https://";
}

// Runs the GUI thread's events until `done` holds; false when `deadline` came first.
// Blocks between events: whatever changes `done` arrives as an event.
bool RunEventsUntil(const std::function<bool()>& done, Clock::time_point deadline) {
  QTimer give_up;
  give_up.setSingleShot(true);
  give_up.start(std::max(std::chrono::milliseconds(0),
                         std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())));
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// Counts the ticks of a 50 ms timer on the GUI thread: a wait that keeps the window's
// events running lets them through.
class EventTicks final {
 public:
  EventTicks() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { ++ticks_; });
    timer_.start(50);
  }
  int count() const { return ticks_; }

 private:
  QTimer timer_;
  int ticks_ = 0;
};

void Click(ui::Window& window, const char* name) {
  auto* button = qobject_cast<QAbstractButton*>(window.Widget(name));
  ASSERT_NE(button, nullptr) << name;
  button->click();
}

class HostileRoads : public ::testing::TestWithParam<HostileCase> {
 protected:
  void SetUp() override {
    // Qt paints through its global thread pool, whose idle threads end after 30 s. Their
    // glib state is then handed between threads under glib's own locks, which
    // ThreadSanitizer cannot see (glib is not instrumented): a test that holds a window
    // for a whole time-out would report that hand-over. The pool keeps its threads.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    net::CookieStore_Clear();
    qinglan::Kept_Release();
    yuemo::Plugin_ReleaseState();
    server_ = std::make_unique<HostileServer>(GetParam().misbehaviour);
  }

  void TearDown() override {
    server_->Stop();
    qinglan::Kept_Release();
    yuemo::Plugin_ReleaseState();
    net::CookieStore_Clear();
  }

  std::string PageAddress() const { return server_->Base() + "/soft/list_1.html"; }

  // What every road must show once its command has ended.
  void ExpectContained(Clock::time_point start, Clock::time_point ended, PeakMemory& memory) {
    const std::size_t growth = memory.Growth();
    EXPECT_LE(ended - start, kCommandBound) << Seconds(ended - start) << " s";
    EXPECT_LT(growth, kMemoryBound) << growth / kMiB << " MiB";
    for (const std::string& line : desktop_.desktop().log()) {
      EXPECT_TRUE(IsWebAddressHandOff(line)) << line;
    }
    EXPECT_TRUE(server_->WaitIdle(ended + kLetGoBound)) << "a connection is still held open";
    if (GetParam().misbehaviour != Misbehaviour::RefusedPort) {
      EXPECT_GE(server_->Connections(), 1) << "the request never reached the server";
    }
    EXPECT_LT(server_->Connections(), HostileServer::kMaxConnections)
        << "the client kept coming back until the server's own limit stopped it";
    std::string road = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    road = road.substr(0, road.find('/'));
    std::printf("[  hostile ] %-18s %-22s %6.2f s  peak RSS +%6.1f MiB  %d connection(s)\n",
                Misbehaviour_Name(GetParam().misbehaviour), road.c_str(), Seconds(ended - start),
                static_cast<double>(growth) / static_cast<double>(kMiB), server_->Connections());
  }

  void ExpectFetched(const std::string& body) const {
    switch (GetParam().gives) {
      case FetchGives::Nothing:
        EXPECT_TRUE(body.empty()) << body.size() << " bytes: " << body.substr(0, 80);
        break;
      case FetchGives::TimeoutMessage:
        EXPECT_EQ(body, codepage::Utf8_ToGbk(kFetchTimeoutMessage));
        break;
      case FetchGives::Payload:
        EXPECT_TRUE(body == server_->Payload())
            << body.size() << " bytes came, " << server_->Payload().size() << " were sent";
        break;
    }
  }

  testing::ScriptedDesktopScope desktop_;  // first: it outlives every window of a test
  std::unique_ptr<HostileServer> server_;
};

TEST_P(HostileRoads, WebFetchOnPlainThread) {
  std::string body;
  Clock::time_point start;
  Clock::time_point ended;
  PeakMemory memory;
  std::thread road([&] {
    std::string address = PageAddress();
    start = Clock::now();
    body = Web_Fetch(address);
    ended = Clock::now();
  });
  road.join();
  ExpectContained(start, ended, memory);
  ExpectFetched(body);
}

TEST_P(HostileRoads, WebFetchOnGuiThread) {
  ASSERT_TRUE(pump::OnGuiThread());
  EventTicks ticks;
  PeakMemory memory;
  std::string address = PageAddress();
  const Clock::time_point start = Clock::now();
  const std::string body = Web_Fetch(address);
  const Clock::time_point ended = Clock::now();
  ExpectContained(start, ended, memory);
  ExpectFetched(body);
  if (GetParam().gives == FetchGives::TimeoutMessage) {
    EXPECT_GT(ticks.count(), 0) << "the GUI thread's events stood still while the fetch waited";
  }
}

TEST_P(HostileRoads, QinglanCategoryStep) {
  qinglan::CatalogueWindow catalogue(server_->Base());
  ui::Window& window = catalogue.window();
  window.Show();
  QCoreApplication::processEvents();

  EventTicks ticks;
  PeakMemory memory;
  const Clock::time_point start = Clock::now();
  window.Combo_Select(qinglan::kCategoryBox, 1);
  Click(window, qinglan::kCategoryGo);
  const Clock::time_point ended = Clock::now();
  ExpectContained(start, ended, memory);
  EXPECT_EQ(window.Status_Part(catalogue::kStatusBar, catalogue::kStatusMessagePart), kDone);
  EXPECT_EQ(window.List_RowCount(qinglan::kList), 0);
  if (GetParam().gives == FetchGives::TimeoutMessage) {
    EXPECT_GT(ticks.count(), 0) << "the GUI thread's events stood still while the page loaded";
  }

  // The window goes on working: a good page fills the list.
  LoopbackServer good;
  good.ServeBytes("/soft/list_1.html", testing::Gbk_Page(testing::Qinglan_ListEntry("101", "归舟")));
  catalogue.List_LoadPage(good.Base() + "/soft/list_1.html");
  ASSERT_EQ(window.List_RowCount(qinglan::kList), 1);
  EXPECT_EQ(window.List_Cell(qinglan::kList, 0, 1), "归舟");
  EXPECT_TRUE(window.IsEnabled(qinglan::kCategoryGo));
}

TEST_P(HostileRoads, YuemoCategoryStep) {
  yuemo::CatalogueWindow catalogue(server_->Base(), kNoCovers);
  ui::Window& window = catalogue.window();
  window.Show();
  QCoreApplication::processEvents();

  EventTicks ticks;
  PeakMemory memory;
  const Clock::time_point start = Clock::now();
  window.Combo_Select(yuemo::kCategoryBox, 1);
  Click(window, yuemo::kCategoryGo);  // returns with its closing status text
  const Clock::time_point ended = Clock::now();
  // Then the step's own thread sets the category buttons.
  EXPECT_TRUE(RunEventsUntil([&] { return catalogue.Threads_Running() == 0; }, ended + kLetGoBound))
      << "the window's thread did not end";
  ExpectContained(start, ended, memory);
  EXPECT_EQ(window.Status_Part(catalogue::kStatusBar, catalogue::kStatusMessagePart), kDone);
  EXPECT_EQ(window.List_RowCount(yuemo::kList), 0);
  if (GetParam().gives == FetchGives::TimeoutMessage) {
    EXPECT_GT(ticks.count(), 0) << "the GUI thread's events stood still while the page loaded";
  }

  LoopbackServer good;
  testing::YuemoEntry entry;
  entry.title = "归舟";
  good.ServeBytes("/newbook/", testing::Yuemo_Page(testing::Yuemo_ListEntry(entry, kNoCovers)));
  catalogue.List_LoadPage(good.Base() + "/newbook/");
  ASSERT_EQ(window.List_RowCount(yuemo::kList), 1);
  EXPECT_EQ(window.List_Cell(yuemo::kList, 0, 1), "归舟");
  EXPECT_TRUE(window.IsEnabled(yuemo::kCategoryGo));
  ASSERT_TRUE(RunEventsUntil([&] { return catalogue.Threads_Running() == 0; }, Clock::now() + kCommandBound));
}

INSTANTIATE_TEST_SUITE_P(Misbehaving, HostileRoads, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
}  // namespace mozhou::hostile
