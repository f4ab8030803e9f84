/*
 * Builds the lists, runs and reads that the install and package tests share. The expected file set
 * is one fixed list, plus one PNG per entry of ui::kIconSizes and the check tool when the build
 * installs it. The ELF list is picked by name from that set, so both lists always agree. Programs
 * run through QProcess to their end, by default in the tree environment without LD_LIBRARY_PATH,
 * and give back their exit state and both output streams whole.
 */
#include "tests/install/installed_tree.h"

#include <QProcess>
#include <QStandardPaths>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ui/program_identity.h"

namespace mozhou::testing {

std::string DesktopId() { return std::string(ui::kDesktopId); }

std::set<std::string> Tree_ExpectedFiles() {
  const std::string id = DesktopId();
  std::set<std::string> files = {
      "bin/mozhou",
      "bin/mozhou-fetch",
      "bin/mozhou-standin",
      "lib/mozhou/libmozhou_platform.so",
      "lib/mozhou/libmozhou_ui.so",
      "lib/mozhou/bindll/qinglan.so",
      "lib/mozhou/bindll/yuemo.so",
      "share/applications/" + id + ".desktop",
      "share/metainfo/" + id + ".metainfo.xml",
      "share/icons/hicolor/scalable/apps/" + id + ".svg",
      "share/man/man1/mozhou.1.gz",
      "share/man/man1/mozhou-fetch.1.gz",
      "share/man/man1/mozhou-standin.1.gz",
      "share/doc/mozhou/copyright",
      "share/doc/mozhou/changelog.gz",
  };
  // One PNG per listed size, e.g. size 48 gives "share/icons/hicolor/48x48/apps/<id>.png".
  for (const int size : ui::kIconSizes) {
    const std::string pixels = std::to_string(size);
    files.insert("share/icons/hicolor/" + pixels + "x" + pixels + "/apps/" + id + ".png");
  }
  // MOZHOU_INSTALLS_CHECK is a build-time macro; when it is zero, neither mozhou-check nor its man
  // page may be in the tree.
  if (MOZHOU_INSTALLS_CHECK) {
    files.insert("bin/mozhou-check");
    files.insert("share/man/man1/mozhou-check.1.gz");
  }
  return files;
}

std::vector<std::string> Tree_ElfFiles() {
  std::vector<std::string> files;
  for (const std::string& file : Tree_ExpectedFiles()) {
    // Picked by name: everything below bin/ and every .so, in the set's sorted order; man pages,
    // icons and documents drop out.
    if (file.starts_with("bin/") || file.ends_with(".so")) files.push_back(file);
  }
  return files;
}

std::set<std::string> Files_Below(const std::string& root) {
  std::set<std::string> files;
  std::error_code error;
  // With the error_code overloads, a missing root or an unreadable folder ends the walk, and an
  // empty or partial set is returned, never an exception.
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    // is_directory follows links, so a link to a folder is listed like a file, while real folders
    // are left out.
    if (it->is_directory() && !it->is_symlink()) continue;
    files.insert(std::filesystem::relative(it->path(), root).string());
  }
  return files;
}

QProcessEnvironment Tree_Environment() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("LD_LIBRARY_PATH");
  return environment;
}

ProgramRun Program_Run(const std::string& program, const QStringList& arguments,
                       const QProcessEnvironment& environment, const std::string& working_directory) {
  QProcess process;
  process.setProcessEnvironment(environment);
  if (!working_directory.empty()) process.setWorkingDirectory(QString::fromStdString(working_directory));
  process.start(QString::fromStdString(program), arguments);
  ProgramRun run;
  // On a failed start, ended stays false, exit_code stays -1, and err holds Qt's reason.
  if (!process.waitForStarted(-1)) {
    run.err = process.errorString().toStdString();
    return run;
  }
  // Closing stdin gives the child end-of-file at once, so a program that reads its input cannot
  // wait for it forever.
  process.closeWriteChannel();
  process.waitForFinished(-1);
  run.ended = process.exitStatus() == QProcess::NormalExit;
  // After a crash the exit code means nothing, so -1 stands for it.
  run.exit_code = run.ended ? process.exitCode() : -1;
  // Both streams are read only after the end, from QProcess's buffers.
  run.out = process.readAllStandardOutput().toStdString();
  run.err = process.readAllStandardError().toStdString();
  return run;
}

std::string Tool_Path(const char* name) {
  return QStandardPaths::findExecutable(QString::fromUtf8(name)).toStdString();
}

std::string File_Text(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace mozhou::testing
