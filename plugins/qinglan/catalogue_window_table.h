// The 青岚 catalogue window as data: its control table and the names the routines use.
#pragma once

#include <string>

#include "ui/window.h"

namespace mozhou::qinglan {

inline constexpr const char* kWindowTitle = "青岚测试1.3.1版";

// Control names.
inline constexpr const char* kList = "青岚_列表框";
inline constexpr const char* kCategoryBox = "组合框1";
inline constexpr const char* kCategoryGo = "按钮_GO1";
inline constexpr const char* kCategoryHint = "标签_提示";
inline constexpr const char* kJumpButton = "按钮3";
inline constexpr const char* kPageNumberBox = "编辑框1";
inline constexpr const char* kPageGo = "按钮_GO";
inline constexpr const char* kPreviousButton = "按钮_上一页";
inline constexpr const char* kNextButton = "按钮_下一页";
inline constexpr const char* kTitleLabel = "透明标签1";
inline constexpr const char* kCover = "图片框_书籍图片";
inline constexpr const char* kDescription = "编辑框_内容简介";
inline constexpr const char* kOnlineReadingButton = "按钮_在线阅读";
inline constexpr const char* kSiteDownloadButton = "按钮_本地下载";
inline constexpr const char* kThunderDownloadButton = "按钮_迅雷下载";
inline constexpr const char* kMenu = "右键菜单";
inline constexpr const char* kMenuPreview = "预览";
inline constexpr const char* kMenuNewWindowPreview = "新窗口预览";
inline constexpr const char* kMenuPrevious = "上一页";
inline constexpr const char* kMenuNext = "下一页";

// The initial text of the description box: "等待加载.", an empty line, three credit lines.
inline constexpr const char* kDescriptionInitial =
    "等待加载.\r\n\r\n墨舟 · 青岚网书库浏览插件\r\n书目、封面与简介均来自青岚网\r\n下载交由系统的下载工具完成";

ui::WindowSpec CatalogueWindowSpec();

}  // namespace mozhou::qinglan
