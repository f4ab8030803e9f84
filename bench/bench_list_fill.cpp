// Filling a catalogue list view on the GUI thread, as a list page load does in its one
// step: 30 rows (a real page) and 100,000 rows of about 600 bytes each (a 60 MB hostile
// page). Timed: handing the rows to the view and the events that follow (layout and
// paint of the visible rows); building the rows is not part of it. Offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/window.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

constexpr int kColumns = 7;

Rows MakeRows(int count) {
  Rows rows(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto& row = rows[static_cast<std::size_t>(i)];
    row.push_back(std::to_string(50000 + i));
    for (int c = 1; c < kColumns; ++c) row.push_back("悦墨网的书名与下载详情之类的一段文字，" + std::to_string(i * c) + " 次下载, 平均得分:8.5");
  }
  return rows;
}

mozhou::ui::Window& ListWindow() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  mozhou::ui::EnsureApplication();
  static mozhou::ui::Window* const window = [] {
    std::vector<mozhou::ui::Item> columns(kColumns, mozhou::ui::Item{"列", 90});
    auto* created = new mozhou::ui::Window(
        {"列表", 50, 50, 678, 435,
         {{mozhou::ui::ControlKind::ListView, "列表框", "", 0, 8, 8, 640, 216, "", 0, columns}}},
        {});
    created->Show();
    return created;
  }();
  return *window;
}

void FillList(benchmark::State& state) {
  mozhou::ui::Window& window = ListWindow();
  const Rows page = MakeRows(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (const auto& row : page) {
    for (const auto& cell : row) bytes += cell.size();
  }
  for (auto _ : state) {
    state.PauseTiming();
    Rows rows = page;
    state.ResumeTiming();
    window.List_ReplaceRows("列表框", std::move(rows));
    QCoreApplication::processEvents();
  }
  state.counters["rows"] = static_cast<double>(window.List_RowCount("列表框"));
  state.counters["page_MB"] = static_cast<double>(bytes) / 1e6;
}

BENCHMARK(FillList)->Arg(30)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
