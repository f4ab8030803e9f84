// The load handler, "手动更新" and the page-change focus, on a shown launcher window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

#include "launcher/plugin_handoff.h"
#include "platform/library.h"
#include "tests/launcher/launcher_fixture.h"

namespace mozhou::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Fixture whose launcher gets an empty notice address and a fresh temporary plug-in folder, and is
// shown before each test; tests write files into that folder, pick an entry with Choose and press
// 按钮1.
class PluginHandoffTest : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    // The temporary folder must exist before its path goes to the launcher; the fatal assert ends
    // SetUp, so no test runs against a folder that was never made.
    ASSERT_TRUE(plugins_.isValid());
    Build("", Plugins());
    launcher->Show();
    QCoreApplication::processEvents();
  }

  // The folder lives as long as the fixture, and QTemporaryDir removes it with its contents when
  // the fixture is destroyed.
  std::string Plugins() const { return plugins_.path().toStdString(); }

  // The site list as a fill leaves it, with `entry` chosen.
  void Choose(const std::string& entry) {
    // Clearing first leaves exactly these six entries, whatever the launcher put in the list when
    // it was shown.
    window().Combo_Clear("组合框1");
    for (const std::string& e : {std::string(launcher::kQinglanUp), std::string(launcher::kYuemoUp),
                                 std::string(launcher::kYunjianEntry), std::string(launcher::kComingEntry),
                                 std::string(launcher::kQinglanDown), std::string(launcher::kYuemoDown)}) {
      window().Combo_Add("组合框1", e);
    }
    window().SetText("组合框1", entry);
    // Checks that the chosen text took, so a test never presses 按钮1 with some other entry showing.
    ASSERT_EQ(window().Text("组合框1"), entry);
    // Click asserts that the button is enabled, so Choose enables it as a fill would.
    window().SetEnabled("按钮1", true);
  }

  void WritePlugin(const char* file, const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of the statement, so the bytes are on
    // disk before the next click; an empty string leaves an empty file.
    std::ofstream(Plugins() + "/" + file, std::ios::binary) << bytes;
  }

 private:
  QTemporaryDir plugins_;
};

// Both plug-in files exist but hold no library, yet these four entries get only the 敬请期待 message
// and the window stays shown.
TEST_F(PluginHandoffTest, EntriesWithoutAPluginAreAnsweredWithoutLoading) {
  WritePlugin("qinglan.so", "not a library");
  WritePlugin("yuemo.so", "not a library");
  for (const char* entry : {"青岚网【下载类】(维护)", "悦墨网【下载类】(维护)",
                            "云笺书屋【阅读类】(待开放)", "敬请期待"}) {
    SCOPED_TRACE(entry);
    // The log is cleared on each pass, so ElementsAre sees only the current entry's events.
    desktop->ClearLog();
    Choose(entry);
    Click("按钮1");
    EXPECT_THAT(desktop->log(), ElementsAre("message|敬请期待|敬请期待！"));
    EXPECT_TRUE(window().IsVisible());
  }
}

TEST_F(PluginHandoffTest, AnUnreadablePluginFileEndsTheProcessWithTheWindowShown) {
  // Two unreadable cases: an empty file and no file. Each must end with code 0 after the apology,
  // with the window still visible.
  WritePlugin("qinglan.so", "");  // empty counts as unreadable; yuemo.so is missing
  for (const auto& [entry, file] : {std::pair{"青岚网【下载类】(正常)", "qinglan.so"},
                                    std::pair{"悦墨网【下载类】(正常)", "yuemo.so"}}) {
    SCOPED_TRACE(entry);
    desktop->ClearLog();
    Choose(entry);
    ::testing::internal::CaptureStderr();
    Click("按钮1");
    // Standard error is captured only around the click, so `said` holds just the output of this
    // load.
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(desktop->log(), ElementsAre("message|抱歉|加载出错,请重试", "end|0"));
    EXPECT_THAT(said, HasSubstr(Plugins() + "/" + file)) << "the path tried goes to standard error";
    EXPECT_TRUE(window().IsVisible()) << "the window is not hidden before the process ends";
  }
}

// A library that does not load, and one that loads but lacks the export: both end the
// process with a message that names the file and the entry.
TEST_F(PluginHandoffTest, APluginThatCannotBeBoundEndsWithARunTimeError) {
  WritePlugin("yuemo.so", "not a library");
  // qinglan.so links to a real shared library from the build, so it loads and only the export
  // lookup can fail; yuemo.so fails at loading itself.
  std::filesystem::create_symlink(MOZHOU_BUILD_BIN "/libmozhou_platform.so",
                                  Plugins() + "/qinglan.so");
  struct Case {
    const char* entry;
    const char* file;
    const char* export_name;
  };
  for (const Case& c : {Case{"悦墨网【下载类】(正常)", "yuemo.so", "加载悦墨"},
                        Case{"青岚网【下载类】(正常)", "qinglan.so", "加载青岚"}}) {
    SCOPED_TRACE(c.file);
    desktop->ClearLog();
    Choose(c.entry);
    Click("按钮1");
    const std::vector<std::string> messages = desktop->Entries("message");
    // Exactly one message is expected, the run-time error, with no apology before it.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0], ::testing::StartsWith("message|运行时错误|"));
    EXPECT_THAT(messages[0], HasSubstr(Plugins() + "/" + c.file));
    EXPECT_THAT(messages[0], HasSubstr(c.export_name));
    EXPECT_EQ(desktop->end_code(), launcher::kBindFailureExitCode);
    // In contrast to the unreadable case, the window is hidden and the exit code is
    // kBindFailureExitCode, not 0.
    EXPECT_FALSE(window().IsVisible()) << "hidden for the call that could not be made";
  }
}

// With an installed plug-in folder as well: the file is taken from the plug-in folder
// when it is readable there, else from the installed one; the messages name the paths.
class InstalledPluginHandoffTest : public PluginHandoffTest {
 protected:
  void SetUp() override {
    PluginHandoffTest::SetUp();
    ASSERT_TRUE(installed_.isValid());
    // The launcher made by the base SetUp is destroyed first, so only the one given both folders
    // exists; the plug-in folder itself is kept.
    launcher.reset();
    launcher = std::make_unique<launcher::Launcher>(launcher::LauncherPlaces{"", Plugins(), Installed()});
    launcher->Show();
    QCoreApplication::processEvents();
  }

  std::string Installed() const { return installed_.path().toStdString(); }

  void WriteInstalled(const char* file, const std::string& bytes) {
    std::ofstream(Installed() + "/" + file, std::ios::binary) << bytes;
  }

  // The one message of a load of `entry` that could not bind the library.
  std::string BindMessage(const char* entry) {
    desktop->ClearLog();
    Choose(entry);
    Click("按钮1");
    const std::vector<std::string> messages = desktop->Entries("message");
    EXPECT_EQ(desktop->end_code(), launcher::kBindFailureExitCode);
    // An empty string comes back unless there was exactly one message, so the callers' substring
    // checks then fail.
    return messages.size() == 1 ? messages[0] : std::string();
  }

 private:
  QTemporaryDir installed_;
};

// The plug-in folder has no yuemo.so, so the installed copy is used, and the message quotes its
// path in “”.
TEST_F(InstalledPluginHandoffTest, TheInstalledFolderServesWhatThePluginFolderLacks) {
  WriteInstalled("yuemo.so", "not a library");
  const std::string message = BindMessage("悦墨网【下载类】(正常)");
  EXPECT_THAT(message, ::testing::StartsWith("message|运行时错误|"));
  EXPECT_THAT(message, HasSubstr("“" + Installed() + "/yuemo.so”"));
  EXPECT_THAT(message, HasSubstr("加载悦墨"));
}

// The plug-in folder's qinglan.so is readable though not a library, so it is taken and the
// loadable copy in the installed folder is never used.
TEST_F(InstalledPluginHandoffTest, ThePluginFolderComesFirst) {
  WritePlugin("qinglan.so", "not a library");
  std::filesystem::create_symlink(MOZHOU_BUILD_BIN "/libmozhou_platform.so", Installed() + "/qinglan.so");
  const std::string message = BindMessage("青岚网【下载类】(正常)");
  EXPECT_THAT(message, HasSubstr("“" + Plugins() + "/qinglan.so”"));
  EXPECT_THAT(message, ::testing::Not(HasSubstr(Installed())));
}

// qinglan.so is empty in both folders and yuemo.so is absent from both; each path tried goes to
// standard error on a line of its own.
TEST_F(InstalledPluginHandoffTest, AFileReadableInNeitherFolderNamesBothPaths) {
  WritePlugin("qinglan.so", "");
  WriteInstalled("qinglan.so", "");
  for (const auto& [entry, file] : {std::pair{"青岚网【下载类】(正常)", "qinglan.so"},
                                    std::pair{"悦墨网【下载类】(正常)", "yuemo.so"}}) {
    SCOPED_TRACE(entry);
    desktop->ClearLog();
    Choose(entry);
    ::testing::internal::CaptureStderr();
    Click("按钮1");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(desktop->log(), ElementsAre("message|抱歉|加载出错,请重试", "end|0"));
    EXPECT_THAT(said, HasSubstr(Plugins() + "/" + file + "\n"));
    EXPECT_THAT(said, HasSubstr(Installed() + "/" + file + "\n"));
  }
}

// bindll beside the program, then lib/mozhou/bindll of the tree the program is in; both
// relative to the program's folder.
TEST(LauncherPlacesTest, PluginFoldersFollowTheProgram) {
  // Worked example: program folder /opt/mozhou/bin gives /opt/mozhou/bin/bindll, and its parent
  // /opt/mozhou plus /lib/mozhou/bindll gives the installed folder.
  const launcher::LauncherPlaces installed = launcher::LauncherPlaces_ForProgram("/opt/mozhou/bin");
  EXPECT_EQ(installed.plugin_directory, "/opt/mozhou/bin/bindll");
  EXPECT_EQ(installed.installed_plugin_directory, "/opt/mozhou/lib/mozhou/bindll");
  EXPECT_THAT(installed.notice_address, ::testing::EndsWith("/cnwzsj.html"));

  // An empty program folder puts both folders directly under the root.
  const launcher::LauncherPlaces at_root = launcher::LauncherPlaces_ForProgram("");
  EXPECT_EQ(at_root.plugin_directory, "/bindll");
  EXPECT_EQ(at_root.installed_plugin_directory, "/lib/mozhou/bindll");

  // Only the folders are compared, since the default is built from the running program's folder.
  const launcher::LauncherPlaces running = launcher::LauncherPlaces_Default();
  const launcher::LauncherPlaces here = launcher::LauncherPlaces_ForProgram(library::ProgramDirectory());
  EXPECT_EQ(running.plugin_directory, here.plugin_directory);
  EXPECT_EQ(running.installed_plugin_directory, here.installed_plugin_directory);
}

TEST_F(PluginHandoffTest, ManualUpdateOpensTheKeptAddressEvenWhenEmpty) {
  window().Tab_SetCurrent("高级选择夹1", 1);
  // The first press comes before any address is kept, so it opens an empty address and logs
  // "open|".
  Click("按钮3");
  launcher->Download_SetAddress("http://127.0.0.1:9/mozhou-1.3.2.zip");
  // The second press opens the address set just above, with nothing else shown.
  Click("按钮3");
  EXPECT_THAT(desktop->log(), ElementsAre("open|", "open|http://127.0.0.1:9/mozhou-1.3.2.zip"));
  EXPECT_TRUE(window().IsVisible());
}

TEST_F(PluginHandoffTest, ChangingThePageMovesTheFocusToItsButton) {
  window().SetEnabled("按钮1", true);  // as after a fill
  window().Tab_SetCurrent("高级选择夹1", 1);
  // Page 1 holds 按钮3, which takes the focus when its page is shown; going back to page 0 moves it
  // to the 按钮1 enabled above.
  EXPECT_EQ(window().FocusedControl(), "按钮3");
  window().Tab_SetCurrent("高级选择夹1", 0);
  EXPECT_EQ(window().FocusedControl(), "按钮1");
}

}  // namespace
}  // namespace mozhou::testing
