// A 青岚 catalogue window on the offscreen platform, with a scripted desktop.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <QTreeView>
#include <memory>
#include <string>

#include "ui/desktop.h"
#include "plugins/qinglan/catalogue_window.h"
#include "plugins/qinglan/catalogue_window_table.h"
#include "plugins/qinglan/kept_texts.h"
#include "standin/standin.h"
#include "tests/support/list_view.h"
#include "tests/support/scripted_desktop_scope.h"

namespace mozhou::testing {

// Each test builds its own window through Open and drives it by widget names. The kept texts are
// released both before and after each test, so links and list addresses kept by one test never
// reach the next. TearDown destroys the window before that second release.
class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override { qinglan::Kept_Release(); }
  void TearDown() override {
    catalogue.reset();
    qinglan::Kept_Release();
  }

  // Open can be called again after catalogue.reset(), which replaces the window. processEvents
  // lets the shown window handle its pending events before the test acts on it.
  void Open(const std::string& site_base) {
    catalogue = std::make_unique<qinglan::CatalogueWindow>(site_base);
    catalogue->window().Show();
    QCoreApplication::processEvents();
  }

  ui::Window& window() { return catalogue->window(); }
  // Part indexes as the tests read them: 0 is the "  状态:" label, 1 the last command's message, 2
  // the "页数：" label and 3 the page counter, such as "1/5".
  std::string Status(int part) { return window().Status_Part("状态条1", part); }

  void ChooseCategory(int index) {
    window().Combo_Select(qinglan::kCategoryBox, index);
    Click(qinglan::kCategoryGo);
  }

  void Click(const char* name) {
    auto* button = qobject_cast<QAbstractButton*>(window().Widget(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
  }

  // A real double click on a row of the list.
  void DoubleClickRow(int row) {
    auto* list = qobject_cast<QTreeView*>(window().Widget(qinglan::kList));
    ASSERT_NE(list, nullptr);
    // ASSERT inside a void helper returns from the helper only, not from the calling test. The
    // single click comes before the double click, as it would in a user's double click.
    ASSERT_LT(row, List_Rows(list));
    const QPoint at = List_RowCentre(list, row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  }

  ScriptedDesktopScope scripted_desktop;  // first: it outlives the window
  // desktop is initialised from scripted_desktop, which is declared above it and so already
  // constructed.
  ui::ScriptedDesktop* desktop = &scripted_desktop.desktop();
  std::unique_ptr<qinglan::CatalogueWindow> catalogue;
};

// The same window against the stand-in 青岚 site, started for the test.
class StandinCatalogueTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    // A fatal failure here ends SetUp, so Open is never reached and the test body does not run.
    site = standin::Site::Start({standin::SiteKind::Qinglan});
    ASSERT_NE(site, nullptr);
    Open(site->Base());
  }
  std::unique_ptr<standin::Site> site;
};

}  // namespace mozhou::testing
