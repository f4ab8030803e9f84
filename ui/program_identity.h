// How the desktop knows the program: its desktop-entry id (also the name of its icon),
// its application name (the windows' WM_CLASS), and its icon.
//
// The installed tree holds share/applications/<id>.desktop and the icon as
// share/icons/hicolor/<size>/apps/<id>.png; the build tree holds the same PNGs under
// share/icons beside bin/, so both find them relative to the program.
#pragma once

#include <QIcon>
#include <array>
#include <string>
#include <string_view>

class QApplication;

namespace mozhou::ui {

inline constexpr std::string_view kDesktopId = "io.github.mozhou.Mozhou";
inline constexpr std::string_view kApplicationName = "mozhou";

// The pixel sizes the icon comes in as PNG files.
inline constexpr std::array<int, 3> kIconSizes = {48, 128, 256};

// The icon files of the program in `program_directory`:
// "<program_directory>/../share/icons/hicolor/<N>x<N>/apps/<id>.png", one per size.
std::string ProgramIcon_File(const std::string& program_directory, int size);

// The program's icon: the PNG files beside the program that can be read, else the icon
// theme's icon of that name; a null icon when neither has it.
QIcon ProgramIcon(const std::string& program_directory);

// Names the application (name and desktop file) and gives its windows the program's
// icon; without an icon the windows keep the platform's default, and nothing is said.
void Application_SetIdentity(QApplication& application);

}  // namespace mozhou::ui
