// The standard buttons of message and input boxes (确定, 取消, 是, 否) in Chinese, from Qt's
// own translations (Debian's qt6-translations-l10n), never typed into the program.
#pragma once

#include <QLocale>

class QCoreApplication;

namespace mozhou::ui {

// The locale whose translations the dialogs take: the system's where it is Chinese,
// else Simplified Chinese, the language of the whole program.
QLocale DialogTexts_Locale(const QLocale& system);

// Loads Qt's translations for DialogTexts_Locale(QLocale::system()) from Qt's
// translations folder and installs them on `app`; false when none could be read (the
// buttons then keep Qt's English texts).
bool DialogTexts_Install(QCoreApplication& app);

}  // namespace mozhou::ui
