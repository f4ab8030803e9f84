/*
 * Installs Qt's own qtbase translations for a Chinese locale, so the stock dialog buttons read in
 * Chinese. The translator is loaded, installed, and then given to the application to own.
 */
#include "ui/dialog_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace mozhou::ui {

QLocale DialogTexts_Locale(const QLocale& system) {
  if (system.language() == QLocale::Chinese) return system;
  return QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
}

bool DialogTexts_Install(QCoreApplication& app) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(DialogTexts_Locale(QLocale::system()), "qtbase", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator.get())) {
    return false;
  }
  // The translator is released only after both load and install succeeded; on either failure the
  // unique_ptr deletes it.
  translator.release()->setParent(&app);  // the application keeps it
  return true;
}

}  // namespace mozhou::ui
