#include "ui/program_identity.h"

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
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
    // Read as PNG, and only as PNG: a reader that may find the format out for itself
    // (QIcon::addFile, QImage::load) first asks every image plug-in Qt has (GIF, ICO,
    // JPEG, SVG), loading each, before the first window can show.
    QImageReader reader(QString::fromStdString(ProgramIcon_File(program_directory, size)), "PNG");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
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
