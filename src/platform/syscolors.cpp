/*
 * Answers Windows-style colour and metric queries, mostly from fixed values, so that drawing does
 * not follow the desktop theme. Only the screen sizes are live: they are read from Qt's primary
 * screen on every call, so a change of resolution shows up at the next query. The two functions
 * share no state, and both accept unknown indices.
 */
#include "platform/syscolors.h"

#include <QGuiApplication>
#include <QScreen>

// Indices with two names, such as COLOR_BTNFACE and COLOR_3DFACE, get one case, because a second
// label with the same value would not compile.
QColor GetSysColor(int index) {
  // The classic Windows scheme.
  switch (index) {
    case COLOR_SCROLLBAR: return QColor(212, 208, 200);
    case COLOR_DESKTOP: return QColor(58, 110, 165);
    case COLOR_ACTIVECAPTION: return QColor(10, 36, 106);
    case COLOR_INACTIVECAPTION: return QColor(128, 128, 128);
    case COLOR_MENU: return QColor(212, 208, 200);
    case COLOR_WINDOW: return QColor(255, 255, 255);
    case COLOR_WINDOWFRAME: return QColor(0, 0, 0);
    case COLOR_MENUTEXT: return QColor(0, 0, 0);
    case COLOR_WINDOWTEXT: return QColor(0, 0, 0);
    case COLOR_CAPTIONTEXT: return QColor(255, 255, 255);
    case COLOR_ACTIVEBORDER: return QColor(212, 208, 200);
    case COLOR_INACTIVEBORDER: return QColor(212, 208, 200);
    case COLOR_APPWORKSPACE: return QColor(128, 128, 128);
    case COLOR_HIGHLIGHT: return QColor(10, 36, 106);
    case COLOR_HIGHLIGHTTEXT: return QColor(255, 255, 255);
    case COLOR_BTNFACE: return QColor(212, 208, 200);
    case COLOR_BTNSHADOW: return QColor(128, 128, 128);
    case COLOR_GRAYTEXT: return QColor(128, 128, 128);
    case COLOR_BTNTEXT: return QColor(0, 0, 0);
    case COLOR_INACTIVECAPTIONTEXT: return QColor(212, 208, 200);
    // The bevel shades around the button face run from this white through COLOR_3DLIGHT and
    // COLOR_BTNSHADOW to the darkest, COLOR_3DDKSHADOW.
    case COLOR_BTNHIGHLIGHT: return QColor(255, 255, 255);
    case COLOR_3DDKSHADOW: return QColor(64, 64, 64);
    case COLOR_3DLIGHT: return QColor(212, 208, 200);
    case COLOR_INFOTEXT: return QColor(0, 0, 0);
    case COLOR_INFOBK: return QColor(255, 255, 225);
    // An unknown index gives black, which a caller cannot tell from a real black such as
    // COLOR_WINDOWTEXT.
    default: return QColor(0, 0, 0);
  }
}

int GetSystemMetrics(int index) {
  // This size serves when there is no application object or no screen, so layout code still gets a
  // usable area.
  QRect avail(0, 0, 1024, 768);
  QRect full(0, 0, 1024, 768);
  if (QGuiApplication::instance()) {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
      // The available area leaves out space reserved by panels or a task bar, while geometry
      // covers the whole screen. Both are in Qt's device-independent pixels.
      avail = s->availableGeometry();
      full = s->geometry();
    }
  }
  switch (index) {
    case SM_CXSCREEN: return full.width();
    case SM_CYSCREEN: return full.height();
    case SM_CXVSCROLL: return 17;
    case SM_CYHSCROLL: return 17;
    case SM_CXHSCROLL: return 17;
    case SM_CYVSCROLL: return 17;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER: return 1;
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: return 3;
    case SM_CYDLGFRAME: return 3;
    case SM_CXICON: return 32;
    case SM_CYICON: return 32;
    case SM_CYMENU: return 19;
    // The full-screen client area: the screen's available area less a caption.
    case SM_CXFULLSCREEN: return avail.width();
    // The 19 is the SM_CYCAPTION value and must change together with it. With the fallback size
    // this gives 768 - 19 = 749.
    case SM_CYFULLSCREEN: return avail.height() - 19;
    case SM_CXSIZE: return 18;
    case SM_CYSIZE: return 18;
    case SM_CXFRAME: return 4;
    case SM_CYFRAME: return 4;
    case SM_CXEDGE: return 2;
    case SM_CYEDGE: return 2;
    case SM_CXSMICON: return 16;
    case SM_CYSMICON: return 16;
    case SM_CXMENUSIZE: return 18;
    case SM_CYMENUSIZE: return 18;
    default: return 0;
  }
}
