// The yardstick of bench/startup_times.py: a bare Qt window of the launcher's size, shown
// as soon as the application exists. With --text it shows one line of Chinese text too:
// what every window that shows Chinese pays before its map (fontconfig, a CJK font).
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle("墨舟");
  if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel("墨舟"));
  }
  window.resize(324, 225);
  window.show();
  return application.exec();
}
