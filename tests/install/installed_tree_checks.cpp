// What every installed tree must be, however it was made: its files and their modes,
// libraries found through RPATHs relative to the programs only, the tools and the
// launcher running from it, the launcher's road through each installed plug-in, and the
// desktop entry, AppStream data and icons.
//
// The launcher runs twice. As a program of the tree (bin/mozhou) on the offscreen
// platform, against loopback servers of the test: it must start, show its window (whose
// creation runs the update check), read the notice and probe the three home pages, with
// the tree's own platform library mapped; its window is out of reach of this process, so
// the test ends it there. And in this process, with the places bin/mozhou computes for
// itself in the tree: the road notice → site list → 加载 binds the tree's plug-in from
// lib/mozhou/bindll (bin/bindll does not exist there) and drives its window to a
// category's rows. The plug-in shares this process's platform library (the loader
// takes the one already loaded under its name), as it shares the launcher's at home.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <QXmlStreamReader>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "launcher/launcher_window.h"
#include "ui/program_identity.h"
#include "standin/standin.h"
#include "tests/install/installed_tree.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/support/http_fixture.h"
#include "tests/support/list_view.h"
#include "tests/support/site_windows.h"
#include "tests/support/yuemo_standins.h"

namespace mozhou::testing {

namespace fs = std::filesystem;

class InstalledTreeTest : public LauncherTest, public ::testing::WithParamInterface<TreeSource> {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    ASSERT_TRUE(work_.isValid());
    const std::string work = work_.path().toStdString() + "/work";
    ASSERT_TRUE(fs::create_directory(work));
    tree_ = GetParam().make(work);
    ASSERT_FALSE(tree_.empty()) << "no tree to check";
  }

  std::string Path(const std::string& relative) const { return tree_ + "/" + relative; }

  std::string tree_;

 private:
  QTemporaryDir work_;
};

namespace {

using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

constexpr int kCategory = 2;  // "玄幻奇幻" on both sites
constexpr auto kArrivalSlice = std::chrono::seconds(1);

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream stream(text);
  while (std::getline(stream, part, separator)) parts.push_back(part);
  return parts;
}

// The RUNPATH and RPATH entries of an ELF file, as readelf shows its dynamic section.
std::vector<std::string> RunPaths(const std::string& file) {
  const ProgramRun readelf = Program_Run(Tool_Path("readelf"), {"-d", QString::fromStdString(file)});
  EXPECT_EQ(readelf.exit_code, 0) << file << ": " << readelf.err;
  std::vector<std::string> entries;
  for (const std::string& line : Lines(readelf.out)) {
    if (line.find("(RUNPATH)") == std::string::npos && line.find("(RPATH)") == std::string::npos) continue;
    const auto open = line.find('[');
    const auto close = line.rfind(']');
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    for (const std::string& entry : Split(line.substr(open + 1, close - open - 1), ':')) entries.push_back(entry);
  }
  return entries;
}

// "name => path" for each library ldd resolves; "name => not found" for one it cannot.
std::map<std::string, std::string> Resolved(const std::string& file) {
  const ProgramRun ldd = Program_Run(Tool_Path("ldd"), {QString::fromStdString(file)});
  EXPECT_EQ(ldd.exit_code, 0) << file << ": " << ldd.err;
  std::map<std::string, std::string> libraries;
  for (const std::string& line : Lines(ldd.out)) {
    const auto arrow = line.find(" => ");
    if (arrow == std::string::npos) continue;
    const std::string name = line.substr(line.find_first_not_of(" \t"), arrow - line.find_first_not_of(" \t"));
    std::string path = line.substr(arrow + 4);
    path = path.substr(0, path.find(" ("));
    libraries[name] = path;
  }
  return libraries;
}

// The "Key=Value" lines of the desktop entry's group.
std::map<std::string, std::string> DesktopEntryKeys(const std::string& text) {
  std::map<std::string, std::string> keys;
  for (const std::string& line : Lines(text)) {
    const auto equals = line.find('=');
    if (line.empty() || line[0] == '[' || line[0] == '#' || equals == std::string::npos) continue;
    keys[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return keys;
}

// Which requests have come to the test's servers, to be waited for from the test.
class Arrivals final {
 public:
  void Mark(const std::string& what) {
    {
      const std::lock_guard lock(mutex_);
      seen_.insert(what);
    }
    changed_.notify_all();
  }

  // True when all of `wanted` have come within `slice`.
  bool WaitFor(const std::set<std::string>& wanted, std::chrono::seconds slice) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, slice, [&] {
      return std::includes(seen_.begin(), seen_.end(), wanted.begin(), wanted.end());
    });
  }

  std::set<std::string> Seen() const {
    const std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::set<std::string> seen_;
};

// The files a process has mapped, from /proc/PID/maps.
std::set<std::string> MappedFiles(const std::string& pid) {
  std::set<std::string> files;
  for (const std::string& line : Lines(File_Text("/proc/" + pid + "/maps"))) {
    const auto slash = line.find(" /");
    if (slash != std::string::npos) files.insert(line.substr(slash + 1));
  }
  return files;
}

bool Mapped(const std::set<std::string>& mapped, const std::string& file) {
  const std::string wanted = fs::canonical(file).string();
  return mapped.contains(wanted);
}


// One site's plug-in and window, for the road through the installed tree.
const SiteWindow& kQinglan = kQinglanWindow;
const SiteWindow& kYuemo = kYuemoWindow;

// What the drive of a site's window saw.
struct Road {
  bool reached = false;
  bool launcher_hidden = false;
  int rows = 0;
  std::string first_number;
};

// Chooses the category and presses GO; the window is closed in any case.
void Site_ListCategory(QWidget* dialog, const SiteWindow& site, Road& road) {
  struct CloseAtEnd {
    QWidget* dialog;
    ~CloseAtEnd() { dialog->close(); }
  } close_at_end{dialog};

  QTreeView* list = nullptr;
  ASSERT_NO_FATAL_FAILURE(Site_ChooseCategory(dialog, site, kCategory, list));
  road.rows = List_Rows(list);
  if (road.rows > 0) road.first_number = List_Text(list, 0, 0).toStdString();
}

}  // namespace

TEST_P(InstalledTreeTest, HoldsTheProgramsLibrariesAndDesktopFilesOnlyWithTheirModes) {
  EXPECT_EQ(Files_Below(tree_), Tree_ExpectedFiles());
  for (const std::string& file : Tree_ExpectedFiles()) {
    SCOPED_TRACE(file);
    struct stat status {};
    ASSERT_EQ(lstat(Path(file).c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode)) << "a regular file, not a link";
    const mode_t wanted = file.starts_with("bin/") ? 0755 : 0644;
    EXPECT_EQ(status.st_mode & 07777, wanted) << std::oct << (status.st_mode & 07777);
  }
  for (auto it = fs::recursive_directory_iterator(tree_); it != fs::recursive_directory_iterator(); ++it) {
    if (!it->is_directory()) continue;
    EXPECT_EQ(it->status().permissions(), fs::perms(0755)) << it->path();
  }
}

TEST_P(InstalledTreeTest, FindsEveryLibraryInsideTheTreeThroughRunPathsFromTheProgram) {
  ASSERT_FALSE(Tool_Path("readelf").empty());
  ASSERT_FALSE(Tool_Path("ldd").empty());
  const std::string platform_file = "lib/mozhou/libmozhou_platform.so";
  const std::string ui_file = "lib/mozhou/libmozhou_ui.so";
  // What has windows links the window layer; the command-line tools stay without Qt, and
  // nothing links libcurl or ICU, which are loaded when first needed.
  const std::set<std::string> without_windows = {"bin/mozhou-fetch", "bin/mozhou-check", platform_file};
  for (const std::string& file : Tree_ElfFiles()) {
    SCOPED_TRACE(file);
    const std::vector<std::string> run_paths = RunPaths(Path(file));
    if (file.starts_with("bin/")) {
      EXPECT_THAT(run_paths, ElementsAre("$ORIGIN/../lib/mozhou"));
    } else if (file.starts_with("lib/mozhou/bindll/")) {
      EXPECT_THAT(run_paths, ElementsAre("$ORIGIN/.."));
    } else if (file == ui_file) {
      EXPECT_THAT(run_paths, ElementsAre("$ORIGIN"));
    } else {
      EXPECT_THAT(run_paths, IsEmpty()) << "the platform library needs only system libraries";
    }
    const std::map<std::string, std::string> libraries = Resolved(Path(file));
    for (const auto& [name, path] : libraries) {
      EXPECT_NE(path, "not found") << name;
      if (without_windows.contains(file)) {
        EXPECT_THAT(name, Not(AnyOf(HasSubstr("libcurl"), HasSubstr("libicu"))));
      }
    }
    const auto expect_from_tree = [&](const std::string& library_file) {
      const std::string name = fs::path(library_file).filename();
      ASSERT_TRUE(libraries.contains(name)) << name;
      EXPECT_TRUE(fs::equivalent(libraries.at(name), Path(library_file))) << libraries.at(name);
    };
    if (file != platform_file) expect_from_tree(platform_file);
    if (without_windows.contains(file)) {
      for (const auto& [name, path] : libraries) EXPECT_THAT(name, Not(HasSubstr("Qt"))) << path;
    } else if (file == "bin/mozhou" || file.starts_with("lib/mozhou/bindll/")) {
      expect_from_tree(ui_file);
    }
  }
}

TEST_P(InstalledTreeTest, ToolsRunFromTheTree) {
  LoopbackServer server;
  const std::string page = "<html>墨舟 fetch</html>";
  server.ServeBytes("/page.html", page);
  const ProgramRun fetch = Program_Run(Path("bin/mozhou-fetch"), {QString::fromStdString(server.Base() + "/page.html")});
  EXPECT_EQ(fetch.exit_code, 0) << fetch.err;
  EXPECT_EQ(fetch.out, page);

  // A GBK page with the byte 0xFF, which no pair holds: ICU reads it, loaded only now, as
  // code page 936 does, U+F8F5 (without ICU it would be U+FFFD).
  server.ServeBytes("/broken.html", "\xD6\xD0\xFF!");
  const ProgramRun decoded = Program_Run(
      Path("bin/mozhou-fetch"), {"--pattern", "中(.)!", QString::fromStdString(server.Base() + "/broken.html")});
  EXPECT_EQ(decoded.exit_code, 0) << decoded.err;
  EXPECT_EQ(decoded.out, "1\n\xEF\xA3\xB5\n");

  const ProgramRun standin = Program_Run(Path("bin/mozhou-standin"), {"--help"});
  EXPECT_EQ(standin.exit_code, 0) << standin.err;
  EXPECT_THAT(standin.out, StartsWith("usage: mozhou-standin"));
}

TEST_P(InstalledTreeTest, LauncherStartsReadsTheNoticeAndProbesTheSitesWritingNothing) {
  Arrivals arrivals;
  LoopbackServer notice;
  standin::NoticeBlock block;
  block.version = MOZHOU_VERSION;  // no newer version to offer: no question asked
  const std::string notice_page = standin::Notice_Page({block});
  notice.Get("/cnwzsj.html", [&](const httplib::Request&, httplib::Response& response) {
    response.set_content(notice_page, "text/html");
    arrivals.Mark("notice");
  });
  std::map<std::string, std::unique_ptr<LoopbackServer>> sites;
  for (const char* site : {"qinglan", "yuemo", "yunjian"}) {
    auto server = std::make_unique<LoopbackServer>();
    server->Get("/", [&arrivals, site](const httplib::Request&, httplib::Response& response) {
      response.set_content("<html>home</html>", "text/html");
      arrivals.Mark(site);
    });
    sites[site] = std::move(server);
  }

  QTemporaryDir home;
  QTemporaryDir runtime;
  QTemporaryDir current;
  ASSERT_TRUE(home.isValid() && runtime.isValid() && current.isValid());
  QProcessEnvironment environment = Tree_Environment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("HOME", home.path());
  environment.insert("XDG_CONFIG_HOME", home.path() + "/.config");
  environment.insert("XDG_DATA_HOME", home.path() + "/.local/share");
  environment.insert("XDG_STATE_HOME", home.path() + "/.local/state");
  environment.insert("XDG_RUNTIME_DIR", runtime.path());
  environment.insert("MOZHOU_NOTICE_BASE", QString::fromStdString(notice.Base()));
  environment.insert("MOZHOU_QINGLAN_BASE", QString::fromStdString(sites["qinglan"]->Base()));
  environment.insert("MOZHOU_YUEMO_BASE", QString::fromStdString(sites["yuemo"]->Base()));
  environment.insert("MOZHOU_YUNJIAN_BASE", QString::fromStdString(sites["yunjian"]->Base()));
  const std::set<std::string> tree_before = Files_Below(tree_);

  QProcess launcher;
  launcher.setProcessEnvironment(environment);
  launcher.setWorkingDirectory(current.path());
  launcher.setProcessChannelMode(QProcess::ForwardedChannels);
  launcher.start(QString::fromStdString(Path("bin/mozhou")), {});
  ASSERT_TRUE(launcher.waitForStarted(-1)) << launcher.errorString().toStdString();
  struct EndAtExit {
    QProcess& process;
    ~EndAtExit() {
      if (process.state() == QProcess::NotRunning) return;
      process.terminate();
      if (!process.waitForFinished(-1)) process.kill();
    }
  } end_at_exit{launcher};

  const std::set<std::string> wanted = {"notice", "qinglan", "yuemo", "yunjian"};
  const auto give_up = std::chrono::steady_clock::now() + kSettleLimit;
  bool arrived = false;
  while (!(arrived = arrivals.WaitFor(wanted, kArrivalSlice))) {
    ASSERT_FALSE(launcher.waitForFinished(0)) << "the launcher ended with status " << launcher.exitCode();
    ASSERT_LT(std::chrono::steady_clock::now(), give_up)
        << "requests seen: " << ::testing::PrintToString(arrivals.Seen());
  }
  ASSERT_TRUE(arrived);

  // Still running, on the tree's program and platform library.
  ASSERT_FALSE(launcher.waitForFinished(0)) << "the launcher ended with status " << launcher.exitCode();
  const std::string pid = std::to_string(launcher.processId());
  EXPECT_TRUE(fs::equivalent(fs::read_symlink("/proc/" + pid + "/exe"), Path("bin/mozhou")));
  const std::set<std::string> mapped = MappedFiles(pid);
  EXPECT_TRUE(Mapped(mapped, Path("lib/mozhou/libmozhou_platform.so")))
      << ::testing::PrintToString(mapped);
  for (const std::string& file : mapped) EXPECT_THAT(file, ::testing::Not(HasSubstr(MOZHOU_BUILD_DIR "/")));

  launcher.terminate();
  ASSERT_TRUE(launcher.waitForFinished(-1));

  EXPECT_THAT(Files_Below(current.path().toStdString()), IsEmpty()) << "files in the working folder";
  EXPECT_THAT(Files_Below(home.path().toStdString()), IsEmpty()) << "files in the home folder";
  EXPECT_THAT(Files_Below(runtime.path().toStdString()), IsEmpty()) << "files in the runtime folder";
  EXPECT_EQ(Files_Below(tree_), tree_before) << "files in the tree";
}

class InstalledRoadTest : public InstalledTreeTest {
 protected:
  // Starts the launcher in this process with the places bin/mozhou has in the tree,
  // against the stand-in notice server and these home pages.
  void StartInstalledLauncher(const std::string& qinglan_base, const std::string& yuemo_base) {
    notice_server = standin::Site::Start({standin::SiteKind::Notice});
    ASSERT_NE(notice_server, nullptr);
    Environment_Set("MOZHOU_NOTICE_BASE", notice_server->Base());
    Environment_Set("MOZHOU_QINGLAN_BASE", qinglan_base);
    Environment_Set("MOZHOU_YUEMO_BASE", yuemo_base);
    Environment_Set("MOZHOU_YUNJIAN_BASE", yunjian_.Base());

    launcher::LauncherPlaces places = launcher::LauncherPlaces_ForProgram(Path("bin"));
    ASSERT_FALSE(fs::exists(places.plugin_directory)) << "the tree has no bindll beside its program";
    ASSERT_TRUE(fs::equivalent(places.installed_plugin_directory, Path("lib/mozhou/bindll")));
    launcher = std::make_unique<launcher::Launcher>(std::move(places));
    launcher->Show();
    const auto give_up = std::chrono::steady_clock::now() + kSettleLimit;
    while (!launcher->UpdateCheckFinished() && std::chrono::steady_clock::now() < give_up) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_TRUE(launcher->UpdateCheckFinished()) << "the update check did not end";
  }

  void Environment_Set(const char* name, const std::string& value) {
    environment_.push_back(std::make_unique<ScopedEnvironment>(name, value));
  }

  // Chooses the site, presses "加载" and lists a category in the site's window once it has
  // opened; returns when the plug-in's entry has returned.
  void Travel(const SiteWindow& site, Road& road) {
    window().SetText("组合框1", site.entry);
    ASSERT_EQ(window().Text("组合框1"), site.entry) << "the launcher does not list the site";
    Site_WhenShown(site.title_prefix, [&](QWidget* dialog) {
      road.launcher_hidden = !window().IsVisible();
      Site_ListCategory(dialog, site, road);
    }, road.reached);
    Click("按钮1");  // returns once the site's window has closed

    EXPECT_THAT(desktop->Entries("message"), IsEmpty());
    ASSERT_TRUE(road.reached) << "the window " << site.title_prefix << " did not open";
    EXPECT_TRUE(road.launcher_hidden);
    EXPECT_EQ(road.rows, site.rows);
    EXPECT_EQ(road.first_number, std::to_string(site.book_number(kCategory, 1, 1)));
    EXPECT_TRUE(window().IsVisible()) << "the launcher comes back when the entry returns";
    EXPECT_TRUE(Mapped(MappedFiles("self"), Path(std::string("lib/mozhou/bindll/") + site.plugin)))
        << "the plug-in is the tree's";
  }

 private:
  HomePage yunjian_{Home::Up};
  std::vector<std::unique_ptr<ScopedEnvironment>> environment_;  // restored after the test
};

TEST_P(InstalledRoadTest, FromTheNoticeToACategoryInTheInstalledQinglanWindow) {
  auto qinglan = standin::Site::Start({standin::SiteKind::Qinglan});
  ASSERT_NE(qinglan, nullptr);
  HomePage yuemo(Home::Up);
  ASSERT_NO_FATAL_FAILURE(StartInstalledLauncher(qinglan->Base(), yuemo.Base()));
  Road road;
  ASSERT_NO_FATAL_FAILURE(Travel(kQinglan, road));
}

TEST_P(InstalledRoadTest, FromTheNoticeToACategoryInTheInstalledYuemoWindow) {
  const YuemoStandins yuemo = Yuemo_StartStandins();
  ASSERT_NE(yuemo.site, nullptr);
  HomePage qinglan(Home::Up);
  Environment_Set("MOZHOU_YUEMO_COVER_BASE", yuemo.covers->Base());
  ASSERT_NO_FATAL_FAILURE(StartInstalledLauncher(qinglan.Base(), yuemo.site->Base()));
  Road road;
  ASSERT_NO_FATAL_FAILURE(Travel(kYuemo, road));
}

TEST_P(InstalledTreeTest, DesktopEntryAndMetainfoPassTheirValidators) {
  const std::string validate = Tool_Path("desktop-file-validate");
  const std::string appstream = Tool_Path("appstreamcli");
  if (validate.empty() || appstream.empty()) {
    GTEST_SKIP() << "desktop-file-validate or appstreamcli is missing: run scripts/setup.sh";
  }
  const ProgramRun entry = Program_Run(validate, {QString::fromStdString(Path("share/applications/" + DesktopId() + ".desktop"))});
  EXPECT_EQ(entry.exit_code, 0);
  EXPECT_EQ(entry.out + entry.err, "") << "errors, warnings and hints all count";

  const ProgramRun metainfo = Program_Run(
      appstream, {"validate", "--no-net", QString::fromStdString(Path("share/metainfo/" + DesktopId() + ".metainfo.xml"))});
  EXPECT_EQ(metainfo.exit_code, 0) << metainfo.out << metainfo.err;
  for (const std::string& line : Lines(metainfo.out + metainfo.err)) {
    EXPECT_THAT(line, ::testing::Not(::testing::AnyOf(StartsWith("E:"), StartsWith("W:"), StartsWith("I:"))));
  }
}

TEST_P(InstalledTreeTest, DesktopEntryAndMetainfoNameWhatTheTreeHolds) {
  const std::string id = DesktopId();
  std::map<std::string, std::string> entry = DesktopEntryKeys(File_Text(Path("share/applications/" + id + ".desktop")));
  EXPECT_EQ(entry["Type"], "Application");
  EXPECT_EQ(entry["Name"], "Mozhou");
  EXPECT_EQ(entry["Name[zh_CN]"], "墨舟");
  EXPECT_FALSE(entry["Comment"].empty());
  EXPECT_FALSE(entry["Comment[zh_CN]"].empty());
  EXPECT_EQ(entry["Exec"], "mozhou");
  EXPECT_TRUE(fs::exists(Path("bin/" + entry["Exec"])));
  EXPECT_EQ(entry["Icon"], id);
  EXPECT_EQ(entry["StartupWMClass"], ui::kApplicationName) << "the windows' WM_CLASS";
  EXPECT_THAT(Split(entry["Categories"], ';'), ::testing::Contains("Network"));

  QFile file(QString::fromStdString(Path("share/metainfo/" + id + ".metainfo.xml")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  std::map<std::string, std::string> texts;  // element name → text of its first one
  std::vector<std::string> releases;
  std::vector<std::string> screenshots;
  std::vector<QSize> screenshot_sizes;
  std::string rating;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    const std::string name = xml.name().toString().toStdString();
    const QXmlStreamAttributes attributes = xml.attributes();
    if (name == "release") {
      releases.push_back(attributes.value("version").toString().toStdString());
      EXPECT_FALSE(attributes.value("date").isEmpty());
    } else if (name == "content_rating") {
      rating = attributes.value("type").toString().toStdString();
    } else if (name == "image") {
      screenshot_sizes.emplace_back(attributes.value("width").toInt(), attributes.value("height").toInt());
      screenshots.push_back(xml.readElementText().toStdString());
    } else if (name == "id" || name == "launchable" || name == "binary" || name == "url") {
      texts.emplace(name, xml.readElementText().toStdString());
    }
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(texts["id"], id);
  EXPECT_EQ(texts["launchable"], id + ".desktop");
  EXPECT_EQ(texts["binary"], entry["Exec"]);
  EXPECT_THAT(texts["url"], StartsWith("https://"));
  EXPECT_THAT(releases, ElementsAre(MOZHOU_VERSION));
  EXPECT_EQ(rating, "oars-1.1");
  // The screenshots are the pictures in docs/, each at its own size.
  std::set<std::string> shown;
  for (std::size_t i = 0; i < screenshots.size(); ++i) {
    SCOPED_TRACE(screenshots[i]);
    EXPECT_THAT(screenshots[i], StartsWith("https://"));
    const auto docs = screenshots[i].rfind("/docs/");
    ASSERT_NE(docs, std::string::npos);
    shown.insert(screenshots[i].substr(docs + 1));
    const QImage picture(QString::fromStdString(MOZHOU_SOURCE_DIR + screenshots[i].substr(docs)));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), screenshot_sizes[i]);
  }
  std::set<std::string> pictures;
  for (const std::string& file : Files_Below(MOZHOU_SOURCE_DIR "/docs")) {
    if (file.ends_with(".png")) pictures.insert("docs/" + file);
  }
  EXPECT_EQ(shown, pictures);
}

TEST_P(InstalledTreeTest, IconsComeInTheirSizesAndBecomeTheProgramIcon) {
  const std::string id = DesktopId();
  QFile svg(QString::fromStdString(Path("share/icons/hicolor/scalable/apps/" + id + ".svg")));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&svg);
  ASSERT_TRUE(xml.readNextStartElement());
  EXPECT_EQ(xml.name().toString(), "svg");

  const std::string bin = Path("bin");
  QList<QSize> sizes;
  for (const int size : ui::kIconSizes) {
    SCOPED_TRACE(size);
    const std::string file = ui::ProgramIcon_File(bin, size);
    ASSERT_TRUE(fs::exists(file)) << file;
    const QImage image(QString::fromStdString(file));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(size, size));
    EXPECT_TRUE(image.hasAlphaChannel()) << "the rounded corners are transparent";
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255);
    sizes.push_back(QSize(size, size));
  }
  EXPECT_EQ(ui::ProgramIcon(bin).availableSizes(), sizes);
}

std::string TreeSource_Name(const ::testing::TestParamInfo<TreeSource>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Tree, InstalledTreeTest, ::testing::Values(kTreeUnderTest), TreeSource_Name);
INSTANTIATE_TEST_SUITE_P(Tree, InstalledRoadTest, ::testing::Values(kTreeUnderTest), TreeSource_Name);

}  // namespace mozhou::testing
