// The checks of installed_tree_checks.cpp on this build's install: `cmake --install`
// with a DESTDIR into a prefix of its own, which must receive every file, then the
// prefix moved to another folder.
#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <filesystem>
#include <set>
#include <string>

#include "tests/install/installed_tree.h"

namespace mozhou::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrefix = "/opt/mozhou-install-check";

std::string Tree_FromMovedInstall(const std::string& work) {
  const std::string destdir = work + "/destdir";
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DESTDIR", QString::fromStdString(destdir));
  const ProgramRun install =
      Program_Run(MOZHOU_CMAKE_COMMAND, {"--install", MOZHOU_BUILD_DIR, "--prefix", kPrefix}, environment);
  if (install.exit_code != 0) {
    ADD_FAILURE() << "cmake --install failed (build the target installable):\n" << install.out << install.err;
    return {};
  }
  const std::string installed = destdir + kPrefix;
  for (const std::string& file : Files_Below(destdir)) {
    if (!fs::path(destdir + "/" + file).lexically_normal().string().starts_with(installed + "/")) {
      ADD_FAILURE() << "installed outside the prefix: /" << file;
    }
  }
  const std::string moved = work + "/moved/mozhou";
  fs::create_directories(work + "/moved");
  fs::rename(installed, moved);
  return moved;
}

}  // namespace

extern const TreeSource kTreeUnderTest = {"moved_install", &Tree_FromMovedInstall};

}  // namespace mozhou::testing
