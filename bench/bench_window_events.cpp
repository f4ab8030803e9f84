// How long the window goes without running its events while a book's cover is read
// slowly: a jump by number in the 悦墨 window (on the GUI thread) against a loopback
// site whose cover takes half a second. A 1 ms timer stands in for the user; the figure
// is the longest stretch between two of its ticks during the jump.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/codepage.h"
#include "ui/desktop.h"
#include "plugins/yuemo/catalogue_window.h"
#include "plugins/yuemo/catalogue_window_table.h"
#include "standin/standin.h"

namespace {

constexpr auto kCoverDelay = std::chrono::milliseconds(500);

// A detail page whose cover is slow to come; never destroyed, like the process.
class SlowCoverSite final {
 public:
  SlowCoverSite() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    const std::string base = "http://127.0.0.1:" + std::to_string(port_);
    const std::string s12(12, ' '), s16(16, ' '), s20(20, ' ');
    const std::string page =
        "<div class=\"picTitle\">\r\n" + s12 + "<img src=\"" + base + "/slow.gif\" alt=\"封面\"/>\r\n" + s12 +
        "<div class=\"master\">\r\n" + s12 + "作者：某人\r\n" + s12 + "<br /><font>玄幻小说</font>\r\n" + s12 + "字数\r\n" +
        s12 + "</div>\r\n" + s12 + "<div class=\"c\">\r\n" + s16 + "<ul>\r\n" + s20 + "<li>昨日下载: 1</li>\r\n" + s20 +
        "<li>本周下载: 2</li>\r\n" + s20 + "<li>本月下载: 3</li>\r\n" + s20 + "<li>总共下载: 4</li>\r\n" + s20 +
        "<li>上传日期: 2024-05-01</li>\r\n";
    server_.Get("/xiazai/txt/1.htm", [page](const httplib::Request&, httplib::Response& response) {
      response.set_content(mozhou::codepage::Utf8_ToGbk(page), "text/html");
    });
    server_.Get("/slow.gif", [](const httplib::Request&, httplib::Response& response) {
      std::this_thread::sleep_for(kCoverDelay);
      response.set_content(mozhou::standin::Yuemo_FinishedPicture("wanjie"), "image/gif");
    });
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    base_ = base;
  }
  const std::string& Base() const { return base_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::string base_;
};

void BM_LongestStretchWithoutEventsDuringACoverRead(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  mozhou::ui::EnsureApplication();
  static const auto* site = new SlowCoverSite;
  auto desktop = std::make_unique<mozhou::ui::ScriptedDesktop>();
  mozhou::ui::ScriptedDesktop* scripted = desktop.get();
  std::unique_ptr<mozhou::ui::Desktop> previous = mozhou::ui::Desktop_Install(std::move(desktop));
  mozhou::yuemo::CatalogueWindow catalogue(site->Base(), "http://127.0.0.1:1");
  catalogue.window().Show();
  QCoreApplication::processEvents();

  double longest_ms = 0;
  for (auto _ : state) {
    QElapsedTimer since_tick;
    since_tick.start();
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
      longest_ms = std::max(longest_ms, static_cast<double>(since_tick.nsecsElapsed()) / 1e6);
      since_tick.restart();
    });
    probe.start(1);
    scripted->QueueInput("1");
    qobject_cast<QAbstractButton*>(catalogue.window().Widget(mozhou::yuemo::kJumpButton))->click();
    probe.stop();
    if (catalogue.window().Picture_IsEmpty(mozhou::yuemo::kCover)) state.SkipWithError("no cover");
  }
  state.counters["longest_stretch_ms"] = longest_ms;
  mozhou::ui::Desktop_Install(std::move(previous));
}
BENCHMARK(BM_LongestStretchWithoutEventsDuringACoverRead)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
