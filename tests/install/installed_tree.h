// An installed tree of the program, as the install and package tests get it, and what
// they ask of its files and programs.
//
// A tree is the folder that holds bin/, lib/ and share/ (the prefix's contents). The
// checks in installed_tree_checks.cpp run on every source of a tree: the install moved
// to another folder (moved_install_test.cpp) and the Debian package unpacked
// (debian_package_test.cpp).
#pragma once

#include <QProcessEnvironment>
#include <QStringList>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace mozhou::testing {

// Where a tree comes from. `make` builds it below the empty folder `work` and returns
// the tree's root; on a fault it reports a failure and returns "".
struct TreeSource {
  const char* name;  // the last part of the test names
  std::string (*make)(const std::string& work);
};

inline void PrintTo(const TreeSource& source, std::ostream* out) { *out << source.name; }

// The tree the checks of this test program run on: each program defines it.
extern const TreeSource kTreeUnderTest;

// The file names the desktop knows the program by.
std::string DesktopId();  // "io.github.mozhou.Mozhou"

// Every file the tree must hold, relative to its root, and no other.
std::set<std::string> Tree_ExpectedFiles();

// The programs and libraries among them: bin/*, lib/mozhou/*.so, lib/mozhou/bindll/*.so.
std::vector<std::string> Tree_ElfFiles();

// Regular files and links below `root`, as paths relative to it; folders are not listed.
std::set<std::string> Files_Below(const std::string& root);

// The environment for programs of the tree: this process's own without LD_LIBRARY_PATH,
// so that only the programs' own RPATHs find their libraries.
QProcessEnvironment Tree_Environment();

struct ProgramRun {
  bool ended = false;  // it ran and ended by itself
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs `program` to its end (no time limit: the test's own limit holds).
ProgramRun Program_Run(const std::string& program, const QStringList& arguments,
                       const QProcessEnvironment& environment = Tree_Environment(),
                       const std::string& working_directory = {});

// The full path of a tool on PATH; "" when there is none.
std::string Tool_Path(const char* name);

// The text of a file; "" when it cannot be read.
std::string File_Text(const std::string& path);

}  // namespace mozhou::testing
