// The session desktop's hand-off of a Thunder link: to the desktop's thunder handler
// (through xdg-open) where xdg-mime names one, else the link's inner web address.
// Without xdg-mime nothing is started, and the inner address is opened.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ui/desktop.h"

namespace mozhou::ui {
namespace {

class OpenedAddresses final : public QObject {
  Q_OBJECT

 public:
  std::vector<std::string> opened;

 public slots:
  void Open(const QUrl& url) { opened.push_back(url.toString().toStdString()); }
};

// "thunder://" + base64("AA" + "http://127.0.0.1/a.zip" + "ZZ")
constexpr const char* kThunderLink = "thunder://QUFodHRwOi8vMTI3LjAuMC4xL2EuemlwWlo=";
constexpr const char* kInnerAddress = "http://127.0.0.1/a.zip";

void WriteTool(const QString& path, const std::string& script) {
  QFile tool(path);
  ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
  tool.write(script.c_str());
  tool.close();
  tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(ThunderHandOffTest, GoesToTheHandlerOrToTheInnerAddress) {
  struct Case {
    const char* what;
    const char* xdg_mime;  // the script put on PATH as xdg-mime; nullptr: none
    const char* expected;  // the address opened here; nullptr: the link goes to xdg-open
  };
  const Case cases[] = {
      {"no xdg-mime at all", nullptr, kInnerAddress},
      {"no handler named", "#!/bin/sh\nexit 0\n", kInnerAddress},
      {"a handler named", "#!/bin/sh\necho thunder.desktop\n", nullptr},
  };
  OpenedAddresses addresses;
  QDesktopServices::setUrlHandler("http", &addresses, "Open");
  QDesktopServices::setUrlHandler("thunder", &addresses, "Open");
  const std::string saved_path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  const std::unique_ptr<Desktop> desktop = Desktop_MakeQt();

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString handed = bin.filePath("handed");
    if (c.xdg_mime != nullptr) {
      WriteTool(bin.filePath("xdg-mime"), c.xdg_mime);
      // Writes its argument, then makes it visible under its final name in one step.
      WriteTool(bin.filePath("xdg-open"), "#!/bin/sh\nprintf %s \"$1\" > \"$0.part\" && /bin/mv \"$0.part\" \"" +
                                              handed.toStdString() + "\"\n");
    }
    setenv("PATH", bin.path().toLocal8Bit().constData(), 1);
    addresses.opened.clear();
    desktop->HandDownload(kThunderLink);
    setenv("PATH", saved_path.c_str(), 1);
    if (c.expected != nullptr) {
      EXPECT_EQ(addresses.opened, std::vector<std::string>{c.expected});
    } else {
      EXPECT_TRUE(addresses.opened.empty());
      // xdg-open runs on its own (detached): wait for what it writes.
      QFile file(handed);
      for (const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
           !file.exists() && std::chrono::steady_clock::now() < give_up;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.readAll().toStdString(), kThunderLink);
    }
  }
  QDesktopServices::unsetUrlHandler("http");
  QDesktopServices::unsetUrlHandler("thunder");
}

}  // namespace
}  // namespace mozhou::ui

#include "thunder_hand_off_test.moc"
