/*
 * Gives drawing code the Win32 index names, the two lookups that take them and a way to pack
 * colours. The lookups take a plain int, so the compiler does not notice an index from the wrong
 * enum: SM_CXHSCROLL is 21, which GetSysColor reads as COLOR_3DDKSHADOW.
 */
#pragma once
// The Windows classic system colours and metrics, by name, as the program's
// drawing expects them.
#include <QColor>

enum SysColor {
  COLOR_SCROLLBAR = 0,
  COLOR_BACKGROUND = 1,
  COLOR_DESKTOP = 1,
  COLOR_ACTIVECAPTION = 2,
  COLOR_INACTIVECAPTION = 3,
  COLOR_MENU = 4,
  COLOR_WINDOW = 5,
  COLOR_WINDOWFRAME = 6,
  COLOR_MENUTEXT = 7,
  COLOR_WINDOWTEXT = 8,
  COLOR_CAPTIONTEXT = 9,
  COLOR_ACTIVEBORDER = 10,
  COLOR_INACTIVEBORDER = 11,
  COLOR_APPWORKSPACE = 12,
  COLOR_HIGHLIGHT = 13,
  COLOR_HIGHLIGHTTEXT = 14,
  COLOR_BTNFACE = 15,
  COLOR_3DFACE = 15,
  COLOR_BTNSHADOW = 16,
  COLOR_3DSHADOW = 16,
  COLOR_GRAYTEXT = 17,
  COLOR_BTNTEXT = 18,
  COLOR_INACTIVECAPTIONTEXT = 19,
  COLOR_BTNHIGHLIGHT = 20,
  COLOR_3DHIGHLIGHT = 20,
  COLOR_3DDKSHADOW = 21,
  COLOR_3DLIGHT = 22,
  COLOR_INFOTEXT = 23,
  COLOR_INFOBK = 24,
};

QColor GetSysColor(int index);

// Builds a colour from red, green and blue bytes, as the program writes them.
constexpr QRgb RGB(int r, int g, int b) {
  // QRgb holds alpha, red, green and blue from the top byte down, whereas a Win32 COLORREF has red
  // lowest. RGB(10, 36, 106) gives 0xff0a246a, fully opaque. The masks keep a value above 255 from
  // spilling into the next channel.
  return 0xff000000u | (unsigned(r & 0xff) << 16) | (unsigned(g & 0xff) << 8) | unsigned(b & 0xff);
}

enum SysMetric {
  SM_CXSCREEN = 0,
  SM_CYSCREEN = 1,
  SM_CXVSCROLL = 2,
  SM_CYHSCROLL = 3,
  SM_CYCAPTION = 4,
  SM_CXBORDER = 5,
  SM_CYBORDER = 6,
  SM_CXDLGFRAME = 7,
  SM_CYDLGFRAME = 8,
  SM_CXICON = 11,
  SM_CYICON = 12,
  SM_CYMENU = 15,
  SM_CXFULLSCREEN = 16,
  SM_CYFULLSCREEN = 17,
  SM_CXHSCROLL = 21,
  SM_CYVSCROLL = 20,
  SM_CXSIZE = 30,
  SM_CYSIZE = 31,
  SM_CXFRAME = 32,
  SM_CYFRAME = 33,
  SM_CXEDGE = 45,
  SM_CYEDGE = 46,
  SM_CXSMICON = 49,
  SM_CYSMICON = 50,
  SM_CXMENUSIZE = 54,
  SM_CYMENUSIZE = 55,
};

int GetSystemMetrics(int index);
