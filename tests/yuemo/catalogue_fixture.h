// A 悦墨 catalogue window on the offscreen platform, with a scripted desktop.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>
#include <QTreeView>
#include <memory>
#include <string>

#include "ui/desktop.h"
#include "plugins/yuemo/catalogue_window.h"
#include "plugins/yuemo/catalogue_window_table.h"
#include "plugins/yuemo/kept_texts.h"
#include "standin/standin.h"
#include "tests/support/gui_events.h"
#include "tests/support/list_view.h"
#include "tests/support/scripted_desktop_scope.h"
#include "tests/support/yuemo_standins.h"

namespace mozhou::testing {

class YuemoTest : public ::testing::Test {
 protected:
  void SetUp() override { yuemo::Plugin_ReleaseState(); }
  void TearDown() override {
    if (catalogue) WaitForThreads();
    catalogue.reset();
    yuemo::Plugin_ReleaseState();
  }

  void Open(const std::string& site_base, const std::string& cover_base = "http://127.0.0.1:1") {
    catalogue = std::make_unique<yuemo::CatalogueWindow>(site_base, cover_base);
    catalogue->window().Show();
    QCoreApplication::processEvents();
  }

  ui::Window& window() { return catalogue->window(); }
  std::string Status(int part) { return window().Status_Part("状态条1", part); }
  int Rows() { return window().List_RowCount(yuemo::kList); }

  // The window's own threads (previews, the six-button step) have ended and every change
  // they posted has run.
  void WaitForThreads() {
    ASSERT_TRUE(RunEventsUntil([this] { return catalogue->Threads_Running() == 0; }));
  }

  void Click(const char* name) {
    auto* button = qobject_cast<QAbstractButton*>(window().Widget(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
  }

  // Category GO, then the six-button step's thread.
  void ChooseCategory(int index) {
    window().Combo_Select(yuemo::kCategoryBox, index);
    Click(yuemo::kCategoryGo);
    WaitForThreads();
  }

  // A real double click on the list: on row `row`, or on the empty part below the rows.
  void DoubleClickList(int row) {
    auto* list = qobject_cast<QTreeView*>(window().Widget(yuemo::kList));
    ASSERT_NE(list, nullptr);
    ASSERT_LT(row, List_Rows(list));
    const QPoint at = List_RowCentre(list, row);
    if (row >= 0) QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  }

  // A preview of row `row` (-1: none selected), to its end.
  void Preview(int row) {
    if (row < 0) window().List_SelectRow(yuemo::kList, -1);
    DoubleClickList(row);
    WaitForThreads();
  }

  void Jump(const std::string& number) {
    desktop->QueueInput(number);
    Click(yuemo::kJumpButton);
  }

  bool Enabled(const char* name) { return window().IsEnabled(name); }

  ScriptedDesktopScope scripted_desktop;  // first: it outlives the window
  ui::ScriptedDesktop* desktop = &scripted_desktop.desktop();
  std::unique_ptr<yuemo::CatalogueWindow> catalogue;
};

// The same window against the stand-in 悦墨网 and its cover server, started for the test.
class StandinYuemoTest : public YuemoTest {
 protected:
  void SetUp() override {
    YuemoTest::SetUp();
    standins = Yuemo_StartStandins();
    ASSERT_NE(standins.site, nullptr);
    Open(standins.site->Base(), standins.covers->Base());
  }
  YuemoStandins standins;
};

}  // namespace mozhou::testing
