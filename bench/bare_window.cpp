// The yardstick of bench/startup_times.py: a bare Qt window of the launcher's size, shown
// as soon as the application exists.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle("墨舟");
  window.resize(324, 225);
  window.show();
  return application.exec();
}
