#pragma once
// The bar's context menu, drawn by the program itself: entries at least 25
// pixels tall with a blank square column at the left, an etched separator,
// disabled entries embossed, the highlighted entry in the highlight colours.
#include <QByteArray>
#include <QFont>
#include <QMenu>
#include <QString>
#include <vector>

class QPainter;
class QWidget;

class COwnerDrawMenu {
 public:
  struct Entry {
    int image = -1;   // no entry has an icon
    int command = 0;  // 0: separator
    QByteArray text;  // at most 127 bytes (UTF-8 here: the menu's own texts)
    bool enabled = true;
    bool isDefault = false;
  };

  COwnerDrawMenu();
  ~COwnerDrawMenu();
  COwnerDrawMenu(const COwnerDrawMenu&) = delete;
  COwnerDrawMenu& operator=(const COwnerDrawMenu&) = delete;

  void AppendItem(int command, const QString& text, bool enabled, bool isDefault = false);
  void AppendSeparator();
  const std::vector<Entry>& Entries() const { return m_entries; }

  // Shows the menu at a screen point and returns the chosen command, 0 when
  // the menu was closed without a choice.
  int TrackPopupMenu(const QPoint& screenPos, QWidget* owner);
  QMenu* Menu() { return &m_menu; }

  // The size of an entry and its drawing, as the menu uses them.
  static QSize MeasureItem(const QFont& font, bool separator, const QString& text, bool isDefault);
  static void DrawItem(QPainter& p, const QRect& r, const QFont& font, bool separator, const QString& text,
                       bool enabled, bool highlighted, bool isDefault);

 private:
  QMenu m_menu;
  std::vector<Entry> m_entries;
};
