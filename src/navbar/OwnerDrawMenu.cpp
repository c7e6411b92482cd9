/*
 * Builds a popup menu whose entries are measured and painted by two static functions instead of
 * the widget style. AppendItem and AppendSeparator fill both the entry list and the QMenu; when
 * the menu is laid out and painted, MenuStyle passes each entry's font, text and state to
 * MeasureItem and DrawItem. Both must treat fonts and tabs alike, or the space reserved will not
 * suit what is drawn. TrackPopupMenu blocks until the menu closes and maps the chosen action back
 * to its command.
 */
#include "navbar/OwnerDrawMenu.h"

#include <QAction>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <algorithm>

#include "navbar/DrawHelpers.h"
#include "platform/syscolors.h"

namespace {

constexpr int kMinHeight = 25;
constexpr int kSeparatorHeight = 6;
constexpr int kFrame = 3;

// Lets the menu widget lay out and paint its entries by the owner-draw rules.
class MenuStyle : public QProxyStyle {
 public:
  // The proxy takes ownership of the Fusion style created here, which handles whatever the
  // overrides below pass on.
  MenuStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

  QSize sizeFromContents(ContentsType type, const QStyleOption* opt, const QSize& size,
                         const QWidget* w) const override {
    if (type == CT_MenuItem) {
      // The cast gives null for an option of another type, which then falls through to the base
      // style.
      if (const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(opt)) {
        return COwnerDrawMenu::MeasureItem(mi->font, mi->menuItemType == QStyleOptionMenuItem::Separator,
                                           mi->text, mi->menuItemType == QStyleOptionMenuItem::DefaultItem);
      }
    }
    return QProxyStyle::sizeFromContents(type, opt, size, w);
  }

  void drawControl(ControlElement el, const QStyleOption* opt, QPainter* p, const QWidget* w) const override {
    if (el == CE_MenuItem) {
      if (const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(opt)) {
        COwnerDrawMenu::DrawItem(*p, mi->rect, mi->font, mi->menuItemType == QStyleOptionMenuItem::Separator,
                                 mi->text, mi->state & State_Enabled, mi->state & State_Selected,
                                 mi->menuItemType == QStyleOptionMenuItem::DefaultItem);
        // Returning here skips Fusion's own entry drawing, so icons, check marks and submenu
        // arrows are not painted.
        return;
      }
    }
    if (el == CE_MenuEmptyArea) {
      p->fillRect(opt->rect, GetSysColor(COLOR_MENU));
      return;
    }
    QProxyStyle::drawControl(el, opt, p, w);
  }

  void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                     const QWidget* w) const override {
    if (pe == PE_PanelMenu || pe == PE_FrameMenu) {
      // The classic raised popup frame around the menu colour.
      const navbar::Rc r = navbar::Rc::of(opt->rect);
      // Only the panel is filled; a request for the frame alone must leave the interior as it is.
      if (pe == PE_PanelMenu) navbar::FillSolidRect(*p, r, GetSysColor(COLOR_MENU));
      navbar::Draw3dRect(*p, r, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
      navbar::Draw3dRect(*p, r.inflated(-1, -1), GetSysColor(COLOR_BTNHIGHLIGHT),
                         GetSysColor(COLOR_BTNSHADOW));
      return;
    }
    QProxyStyle::drawPrimitive(pe, opt, p, w);
  }

  int pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const override {
    switch (m) {
      // Room for the frame drawn in drawPrimitive. The other margins are zero, so entries start
      // right at its inner edge.
      case PM_MenuPanelWidth: return kFrame;
      case PM_MenuHMargin:
      case PM_MenuVMargin:
      case PM_MenuDesktopFrameWidth: return 0;
      default: return QProxyStyle::pixelMetric(m, opt, w);
    }
  }

  int styleHint(StyleHint h, const QStyleOption* opt, const QWidget* w,
                QStyleHintReturn* ret) const override {
    // Disabled entries highlight under the mouse, as in the classic menus.
    if (h == SH_Menu_AllowActiveAndDisabled) return 1;
    return QProxyStyle::styleHint(h, opt, w, ret);
  }
};

}  // namespace

COwnerDrawMenu::COwnerDrawMenu() {
  auto* style = new MenuStyle;
  // QWidget::setStyle does not take ownership, so the menu is made the parent and deletes the
  // style with itself.
  style->setParent(&m_menu);
  m_menu.setStyle(style);
  m_menu.setFont(navbar::DefaultGuiFont());
}

COwnerDrawMenu::~COwnerDrawMenu() = default;

void COwnerDrawMenu::AppendItem(int command, const QString& text, bool enabled, bool isDefault) {
  Entry e;
  e.command = command;
  // The limit counts bytes, not characters: 42 Chinese characters of three bytes each already take
  // 126. The action below gets the shortened text too, so list and menu agree.
  e.text = text.toUtf8().left(127);
  e.enabled = enabled;
  e.isDefault = isDefault;
  m_entries.push_back(e);
  QAction* a = m_menu.addAction(QString::fromUtf8(e.text));
  // The command travels with the action and is read back in TrackPopupMenu. It must not be 0,
  // which there means that nothing was chosen.
  a->setData(command);
  a->setEnabled(enabled);
  // A QMenu has one default action, so a later default entry takes over from an earlier one.
  if (isDefault) m_menu.setDefaultAction(a);
}

void COwnerDrawMenu::AppendSeparator() {
  // An entry with command 0 stands for the separator and keeps the list in step with the menu's
  // actions.
  m_entries.push_back(Entry{});
  m_menu.addSeparator();
}

int COwnerDrawMenu::TrackPopupMenu(const QPoint& screenPos, QWidget* owner) {
  // exec runs its own event loop, in which the owner can be destroyed. The guard then turns null
  // and the choice is dropped before the action is read; a null owner skips this check.
  QPointer<QWidget> guard(owner);
  QAction* chosen = m_menu.exec(screenPos);
  if (!chosen || (owner && !guard)) return 0;
  return chosen->data().toInt();
}

QSize COwnerDrawMenu::MeasureItem(const QFont& font, bool separator, const QString& text, bool isDefault) {
  if (separator) return QSize(1, kSeparatorHeight);
  QFont f = font;
  // DrawItem uses the same bold weight, so a default entry has to be measured with it.
  if (isDefault) f.setWeight(QFont::Bold);
  const QFontMetrics fm(f);
  QString shown = text;
  // Two blanks stand in for the tab, so the width covers both halves of the text and a gap between
  // them.
  shown.replace('\t', "  ");
  const int th = fm.height();
  const int h = std::max(kMinHeight, th);
  // The height is added as the width of the blank square column. A text 60 pixels wide in a font
  // 16 high gives h = 25 and a size of 60 + 17 + 25 = 102 by 25.
  return QSize(fm.horizontalAdvance(shown) + 17 + std::max(20, h), h);
}

void COwnerDrawMenu::DrawItem(QPainter& p, const QRect& rect, const QFont& font, bool separator,
                              const QString& text, bool enabled, bool highlighted, bool isDefault) {
  const navbar::Rc r = navbar::Rc::of(rect);
  if (separator) {
    navbar::FillSolidRect(p, r, GetSysColor(COLOR_MENU));
    // Rows 2 and 3 are the middle of the six-pixel separator; the dark line above the light one
    // makes it look etched.
    navbar::Line(p, r.left + 2, r.top + 2, r.right - 2, r.top + 2, GetSysColor(COLOR_BTNSHADOW));
    navbar::Line(p, r.left + 2, r.top + 3, r.right - 2, r.top + 3, GetSysColor(COLOR_BTNHIGHLIGHT));
    return;
  }
  navbar::FillSolidRect(p, r, GetSysColor(highlighted ? COLOR_HIGHLIGHT : COLOR_MENU));
  QFont f = font;
  if (isDefault) f.setWeight(QFont::Bold);
  p.save();
  p.setFont(f);
  // Text from 3 pixels right of the blank square column to 15 short of the right edge.
  const navbar::Rc tr{r.left + r.height() + 3, r.top, r.right - 15, r.bottom};
  // The first tab splits the text: "Rename\tF2" draws "Rename" at the left and "F2" at the right
  // edge of the same rectangle.
  const int tab = text.indexOf('\t');
  const QString left = tab < 0 ? text : text.left(tab);
  const QString right = tab < 0 ? QString() : text.mid(tab + 1);
  // Draws both halves in one colour, so the embossed look needs just two calls at different
  // offsets.
  auto draw = [&](const navbar::Rc& at, const QColor& c) {
    p.setPen(c);
    navbar::DrawText(p, at, left, navbar::DT_LEFT | navbar::DT_VCENTER | navbar::DT_SINGLELINE);
    if (!right.isEmpty())
      navbar::DrawText(p, at, right, navbar::DT_RIGHT | navbar::DT_VCENTER | navbar::DT_SINGLELINE);
  };
  if (enabled) {
    draw(tr, GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
  } else if (highlighted) {
    // On the highlight colour a disabled entry is drawn flat in the menu colour, without
    // embossing.
    draw(tr, GetSysColor(COLOR_MENU));
  } else {
    // The light copy, one pixel down and right, goes first; drawn second it would cover parts of
    // the grey text.
    draw(tr.offset(1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    draw(tr, GetSysColor(COLOR_GRAYTEXT));
  }
  p.restore();
}
