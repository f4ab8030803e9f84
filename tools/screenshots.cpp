// mozhou-screenshots DIR: draws the windows on the offscreen platform against stand-in
// servers started in this process, and saves them in DIR: both pages of the launcher after
// its update check (launcher-home.png, launcher-update.png), and the 青岚 catalogue window
// with a loaded list page and a previewed book (qinglan-window.png), and the 悦墨 catalogue
// window with a loaded category and its first book previewed (yuemo-window.png).
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "launcher/launcher_window.h"
#include "ui/desktop.h"
#include "ui/window.h"
#include "plugins/qinglan/catalogue_window.h"
#include "plugins/qinglan/catalogue_window_table.h"
#include "plugins/yuemo/catalogue_window.h"
#include "plugins/yuemo/catalogue_window_table.h"
#include "standin/standin.h"

namespace {

// Renders the widget into a pixmap and writes it as PNG, reporting each file on standard output;
// the result says whether the write succeeded.
bool Save(QWidget* widget, const std::string& path) {
  const bool saved = widget->grab().save(QString::fromStdString(path), "PNG");
  std::printf("%s %s\n", saved ? "wrote" : "could not write", path.c_str());
  return saved;
}

// Both waits are upper bounds in milliseconds; on reaching one, the drawing goes on, but the step
// counts as failed.
constexpr int kUpdateCheckWaitMs = 15000;
constexpr int kThreadsWaitMs = 15000;

bool DrawLauncher(const std::string& dir) {
  mozhou::standin::NoticeBlock block;
  block.notice = "墨舟 1.3.1 版已发布";
  block.features = "浏览青岚网与悦墨网的书库<br>预览书籍,一键下载";
  auto notice = mozhou::standin::Site::Start({mozhou::standin::SiteKind::Notice, 0, {block}});
  auto qinglan = mozhou::standin::Site::Start({mozhou::standin::SiteKind::Qinglan});
  auto yuemo = mozhou::standin::Site::Start({mozhou::standin::SiteKind::Yuemo});
  if (!notice || !qinglan || !yuemo) return false;
  setenv("MOZHOU_QINGLAN_BASE", qinglan->Base().c_str(), 1);
  setenv("MOZHOU_YUEMO_BASE", yuemo->Base().c_str(), 1);
  setenv("MOZHOU_YUNJIAN_BASE", "http://127.0.0.1:1", 1);  // 云笺书屋 does not answer

  mozhou::launcher::Launcher launcher({notice->Base() + "/cnwzsj.html", "/nonexistent"});
  launcher.Show();
  QElapsedTimer waited;
  waited.start();
  // Pumps events at most 50 ms at a time until the update check is done or 15 s pass, so the
  // pictures show the check's result.
  while (!launcher.UpdateCheckFinished() && waited.elapsed() < kUpdateCheckWaitMs) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  // A check that never finished makes the result false, but both pictures are still written.
  bool saved = launcher.UpdateCheckFinished();
  const struct {
    int page;
    const char* file;
  } pictures[] = {{0, "/launcher-home.png"}, {1, "/launcher-update.png"}};
  for (const auto& picture : pictures) {
    launcher.window().Tab_SetCurrent("高级选择夹1", picture.page);
    // The tab switch has to be handled before the grab, or the previous page would be drawn.
    QApplication::processEvents();
    // Save comes before `saved` in the test so that an earlier failure does not skip writing this
    // picture.
    saved = Save(launcher.window().Root(), dir + picture.file) && saved;
  }
  return saved;
}

bool DrawQinglan(const std::string& dir) {
  auto site = mozhou::standin::Site::Start({mozhou::standin::SiteKind::Qinglan});
  if (!site) return false;
  mozhou::qinglan::CatalogueWindow catalogue(site->Base());
  mozhou::ui::Window& window = catalogue.window();
  window.Show();
  QApplication::processEvents();

  // Row 2 of the category box, then the next list page and row 2 of the list, are chosen so the
  // picture shows a loaded page and a preview.
  window.Combo_Select(mozhou::qinglan::kCategoryBox, 2);
  catalogue.Category_Go();
  catalogue.Page_Next();
  window.List_SelectRow(mozhou::qinglan::kList, 2);
  catalogue.Book_Preview();
  QApplication::processEvents();
  return Save(window.Root(), dir + "/qinglan-window.png");
}

bool DrawYuemo(const std::string& dir) {
  // The cover server must run first, because its base goes into the book site's options.
  auto covers = mozhou::standin::Site::Start({mozhou::standin::SiteKind::YuemoCover});
  if (!covers) return false;
  mozhou::standin::SiteOptions options{mozhou::standin::SiteKind::Yuemo};
  options.cover_base = covers->Base();
  auto site = mozhou::standin::Site::Start(options);
  if (!site) return false;
  mozhou::yuemo::CatalogueWindow catalogue(site->Base(), covers->Base());
  mozhou::ui::Window& window = catalogue.window();
  window.Show();
  QApplication::processEvents();

  window.Combo_Select(mozhou::yuemo::kCategoryBox, 2);
  catalogue.Category_Go();
  window.List_SelectRow(mozhou::yuemo::kList, 0);
  catalogue.Preview_Start();
  // The category step's buttons and the preview come from threads of their own.
  QElapsedTimer waited;
  waited.start();
  // Waits in 10 ms slices on a nested event loop, so the threads' results can reach the window,
  // until none run or 15 s pass.
  while (catalogue.Threads_Running() != 0 && waited.elapsed() < kThreadsWaitMs) {
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
  QApplication::processEvents();
  // Nothing is saved while a thread is still running.
  return catalogue.Threads_Running() == 0 && Save(window.Root(), dir + "/yuemo-window.png");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mozhou-screenshots DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  // Overwrite is off, so a platform already set in the environment is kept; it must be set before
  // the application is made.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  mozhou::ui::EnsureApplication();
  // The scripted desktop answers Yes or Ok to any message when no answer is queued, so no dialog
  // stops the run.
  mozhou::ui::Desktop_Install(std::make_unique<mozhou::ui::ScriptedDesktop>());

  // The && stops at the first window that fails, so the later ones are not drawn.
  const bool drawn = DrawLauncher(dir) && DrawQinglan(dir) && DrawYuemo(dir);
  if (!drawn) std::fprintf(stderr, "mozhou-screenshots: not every window could be drawn\n");
  return drawn ? 0 : 1;
}
