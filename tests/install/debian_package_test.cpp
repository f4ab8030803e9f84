// The Debian package CPack makes of this build (the package_build step puts it in
// MOZHOU_PACKAGE_DIR): its control fields, its archive, and the checks of
// installed_tree_checks.cpp on its files unpacked with dpkg-deb.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/install/installed_tree.h"

namespace mozhou::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The one .deb file of the package step; "" when there is not exactly one.
std::string PackageFile() {
  // Each .deb directly in the package folder; a missing folder sets `error` and yields no entries.
  std::vector<std::string> packages;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(MOZHOU_PACKAGE_DIR, error)) {
    if (entry.path().extension() == ".deb") packages.push_back(entry.path().string());
  }
  // Zero or several packages both give "", so callers fail rather than check a stale or arbitrary
  // one.
  return packages.size() == 1 ? packages.front() : std::string();
}

// The TreeSource maker for this program: it unpacks the package below `work` and returns its usr/
// folder, whose bin/, lib/ and share/ make the tree.
std::string Tree_FromDebianPackage(const std::string& work) {
  const std::string package = PackageFile();
  if (package.empty()) {
    ADD_FAILURE() << "no single .deb in " << MOZHOU_PACKAGE_DIR << " (the package_build step makes it)";
    return {};
  }
  const std::string unpacked = work + "/unpacked";
  const ProgramRun extract = Program_Run("dpkg-deb", {"-x", QString::fromStdString(package), QString::fromStdString(unpacked)});
  if (extract.exit_code != 0) {
    ADD_FAILURE() << "dpkg-deb -x: " << extract.err;
    return {};
  }
  // Paths are relative to the unpacked folder, e.g. "usr/bin/mozhou"; a file outside usr/ is
  // reported, but the tree is still returned.
  for (const std::string& file : Files_Below(unpacked)) {
    if (!file.starts_with("usr/")) ADD_FAILURE() << "the package installs outside /usr: /" << file;
  }
  return unpacked + "/usr";
}

// dpkg-deb -f prints just the field's value; trailing newlines are cut so that exact comparisons
// hold, and a multi-line Description keeps its inner newlines.
std::string Field(const std::string& package, const char* name) {
  const ProgramRun field = Program_Run("dpkg-deb", {"-f", QString::fromStdString(package), name});
  EXPECT_EQ(field.exit_code, 0) << field.err;
  std::string value = field.out;
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

// Turns "libc6 (>= 2.34), libcurl4" into {"libc6", "libcurl4"}: leading spaces are dropped, then
// the item is cut at its first space, so "a | b" keeps only "a".
std::vector<std::string> Items(const std::string& list) {
  std::vector<std::string> items;
  std::istringstream stream(list);
  for (std::string item; std::getline(stream, item, ',');) {
    item.erase(0, item.find_first_not_of(' '));
    items.push_back(item.substr(0, item.find(' ')));  // the name without its version
  }
  return items;
}

TEST(DebianPackageTest, IsNamedForItsVersionAndNamesWhatItNeeds) {
  const std::string package = PackageFile();
  ASSERT_FALSE(package.empty()) << MOZHOU_PACKAGE_DIR;
  const ProgramRun architecture = Program_Run("dpkg", {"--print-architecture"});
  ASSERT_EQ(architecture.exit_code, 0);
  // The first line of the output, e.g. "amd64", without its newline.
  const std::string arch = architecture.out.substr(0, architecture.out.find('\n'));
  EXPECT_EQ(fs::path(package).filename().string(), "mozhou_" MOZHOU_VERSION "_" + arch + ".deb");

  EXPECT_EQ(Field(package, "Package"), "mozhou");
  EXPECT_EQ(Field(package, "Version"), MOZHOU_VERSION);
  EXPECT_EQ(Field(package, "Architecture"), arch);
  EXPECT_THAT(Field(package, "Maintainer"), ::testing::MatchesRegex(".+ <.+@.+>"));
  EXPECT_EQ(Field(package, "Section"), "net");
  EXPECT_THAT(Field(package, "Homepage"), StartsWith("https://"));
  const std::string description = Field(package, "Description");
  // Continuation lines of a control field start with a space, so "\n " appears only when an
  // extended description follows the summary.
  EXPECT_THAT(description, HasSubstr("\n ")) << "a summary and an extended description";
  // From dpkg-shlibdeps: the system libraries the programs and plug-ins link; the private
  // library is found inside the package, so no package is named for it.
  const std::vector<std::string> depends = Items(Field(package, "Depends"));
  for (const char* needed : {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6",
                             "libcurl4", "libpcre2-8-0", "libgif7", "qt6-translations-l10n"}) {
    EXPECT_THAT(depends, ::testing::Contains(needed));
  }
  // The ICU package carries its version in its name, so only its pattern is fixed.
  EXPECT_THAT(depends, ::testing::Contains(::testing::MatchesRegex("libicu[0-9]+")));
  for (const std::string& item : depends) EXPECT_THAT(item, ::testing::Not(HasSubstr("mozhou")));
  EXPECT_THAT(Items(Field(package, "Recommends")), ::testing::IsSupersetOf({"xdg-utils", "qt6-wayland"}));
}

// Every entry belongs to root, and the programs and libraries carry no symbol tables or
// debugging sections.
TEST(DebianPackageTest, HoldsStrippedFilesOwnedByRoot) {
  const std::string package = PackageFile();
  ASSERT_FALSE(package.empty()) << MOZHOU_PACKAGE_DIR;
  // dpkg-deb -c lists the archive like tar -tv, with an owner/group column on each line and paths
  // beginning "./".
  const ProgramRun contents = Program_Run("dpkg-deb", {"-c", QString::fromStdString(package)});
  ASSERT_EQ(contents.exit_code, 0) << contents.err;
  EXPECT_THAT(contents.out, HasSubstr(" ./usr/bin/mozhou\n"));
  std::istringstream lines(contents.out);
  // Each line, folders included, must show root as owner and group.
  for (std::string line; std::getline(lines, line);) EXPECT_THAT(line, HasSubstr(" root/root ")) << line;

  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  // The listing shows no sections, so the files are unpacked to read them.
  const std::string tree = Tree_FromDebianPackage(work.path().toStdString());
  ASSERT_FALSE(tree.empty());
  for (const std::string& file : Tree_ElfFiles()) {
    SCOPED_TRACE(file);
    // -W keeps each section on one line, so a name such as .symtab appears with spaces around it.
    const ProgramRun sections = Program_Run(Tool_Path("readelf"), {"-S", "-W", QString::fromStdString(tree + "/" + file)});
    ASSERT_EQ(sections.exit_code, 0) << sections.err;
    EXPECT_THAT(sections.out, ::testing::Not(HasSubstr(" .symtab ")));
    EXPECT_THAT(sections.out, ::testing::Not(HasSubstr(" .debug_")));
  }
}

}  // namespace

// The tree every check in installed_tree_checks.cpp runs on in this program; its name ends the
// test names.
extern const TreeSource kTreeUnderTest = {"debian_package", &Tree_FromDebianPackage};

}  // namespace mozhou::testing
