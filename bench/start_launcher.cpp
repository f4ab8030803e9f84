// The launcher as bin/launcher starts it, with marks on the way to its first window.
#include <QApplication>

#include "bench/start_probe.h"
#include "launcher/launcher_window.h"
#include "ui/window.h"

int main() {
  mozhou::bench::Probe_Mark("main");
  QApplication& application = mozhou::ui::EnsureApplication();
  mozhou::bench::Probe_Mark("QApplication");
  application.setQuitOnLastWindowClosed(false);
  mozhou::launcher::Launcher launcher(mozhou::launcher::LauncherPlaces_Default());
  mozhou::bench::Probe_Mark("window built");
  mozhou::bench::Probe_WhenMapped probe(launcher.window().Root());
  launcher.Show();
  mozhou::bench::Probe_Mark("shown");
  return application.exec();
}
