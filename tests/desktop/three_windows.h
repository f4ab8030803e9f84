// The program's three windows built side by side, not shown and talking to nobody: the
// launcher, the 青岚 and the 悦墨 catalogue windows, each with its name for test output.
#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "launcher/launcher_window.h"
#include "plugins/qinglan/catalogue_window.h"
#include "plugins/qinglan/kept_texts.h"
#include "plugins/yuemo/catalogue_window.h"
#include "plugins/yuemo/kept_texts.h"
#include "tests/support/scripted_desktop_scope.h"

namespace mozhou::testing {

inline constexpr const char* kNobody = "http://127.0.0.1:1";

struct NamedWindow {
  std::string name;
  ui::Window* window;
};

class ThreeWindows final {
 public:
  ThreeWindows()
      : launcher_(std::make_unique<launcher::Launcher>(launcher::LauncherPlaces{})),
        qinglan_(std::make_unique<qinglan::CatalogueWindow>(kNobody)),
        yuemo_(std::make_unique<yuemo::CatalogueWindow>(kNobody, kNobody)) {}
  ~ThreeWindows() {
    yuemo_.reset();
    qinglan_.reset();
    launcher_.reset();
    yuemo::Plugin_ReleaseState();
    qinglan::Kept_Release();
  }

  std::vector<NamedWindow> All() {
    return {{"launcher", &launcher_->window()}, {"qinglan", &qinglan_->window()}, {"yuemo", &yuemo_->window()}};
  }

 private:
  ScriptedDesktopScope desktop_;  // first: it outlives the windows
  std::unique_ptr<launcher::Launcher> launcher_;
  std::unique_ptr<qinglan::CatalogueWindow> qinglan_;
  std::unique_ptr<yuemo::CatalogueWindow> yuemo_;
};

// Every widget of a window that is a control of its table, with the control's name.
inline std::vector<std::pair<std::string, QWidget*>> Window_Controls(ui::Window& window) {
  std::vector<std::pair<std::string, QWidget*>> found;
  for (QWidget* widget : window.Root()->findChildren<QWidget*>()) {
    if (!widget->objectName().isEmpty() && window.Widget(widget->objectName().toStdString()) == widget) {
      found.emplace_back(widget->objectName().toStdString(), widget);
    }
  }
  return found;
}

}  // namespace mozhou::testing
