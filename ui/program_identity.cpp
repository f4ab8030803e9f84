#include "ui/program_identity.h"

#include <QApplication>
#include <QFileInfo>
#include <QString>

#include "platform/library.h"

namespace mozhou::ui {
namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

std::string ProgramIcon_File(const std::string& program_directory, int size) {
  const std::string pixels = std::to_string(size);
  return program_directory + "/../share/icons/hicolor/" + pixels + "x" + pixels + "/apps/" +
         std::string(kDesktopId) + ".png";
}

QIcon ProgramIcon(const std::string& program_directory) {
  QIcon icon;
  for (const int size : kIconSizes) {
    const QString file = QString::fromStdString(ProgramIcon_File(program_directory, size));
    if (QFileInfo(file).isReadable()) icon.addFile(file, QSize(size, size));
  }
  if (!icon.isNull()) return icon;
  return QIcon::fromTheme(Q(kDesktopId));
}

void Application_SetIdentity(QApplication& application) {
  QApplication::setApplicationName(Q(kApplicationName));
  QGuiApplication::setDesktopFileName(Q(kDesktopId));
  const QIcon icon = ProgramIcon(library::ProgramDirectory());
  if (!icon.isNull()) application.setWindowIcon(icon);
}

}  // namespace mozhou::ui
