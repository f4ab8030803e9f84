// The yardstick of the start-up benchmark: a bare Qt window of the launcher's size.
#include <QApplication>
#include <QWidget>

#include "bench/start_probe.h"

int main(int argc, char** argv) {
  mozhou::bench::Probe_Mark("main");
  QApplication application(argc, argv);
  mozhou::bench::Probe_Mark("QApplication");
  QWidget window;
  window.setFixedSize(318, 193);
  mozhou::bench::Probe_WhenMapped probe(&window);
  window.show();
  mozhou::bench::Probe_Mark("shown");
  return application.exec();
}
