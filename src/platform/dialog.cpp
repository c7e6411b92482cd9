/*
 * Builds dialogs and embedded pages from text templates and moves data between their controls and
 * members. LoadDialogTemplate parses a resource into a DialogTemplate; CDialog keeps it, and build
 * maps its dialog units to pixels through the font's base units, makes the controls in template
 * order and wires button clicks to OnCommand. Control factories must be registered before build,
 * which runs once. UpdateData starts DoDataExchange in either direction; a failed check leaves by
 * an exception that UpdateData turns into false. SetZoom lays the controls out from the same
 * template rectangles, so the template must not change after build.
 */
#include "platform/dialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QCheckBox>
#include <QComboBox>
#include <QDynamicPropertyChangeEvent>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTextEdit>

#include "platform/codepage.h"
#include "platform/msgbox.h"
#include "platform/strings.h"

// The property through which a zoomed page tells its controls the zoom.
static const char kPageZoomProperty[] = "pageZoom";

namespace {

// The arrow keys inside one group of radio buttons: Down and Right move to
// the next button of the group, Up and Left to the one before, wrapping
// around and skipping disabled and hidden buttons. An automatic radio button
// reached this way is checked with a click, so the dialog hears of it as of
// a click with the mouse; a plain radio button only takes the focus.
class RadioGroupKeys : public QObject {
 public:
  RadioGroupKeys(QObject* parent) : QObject(parent) {}
  void add(QAbstractButton* b, bool automatic) {
    m_buttons.push_back({b, automatic});
    b->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    int step = 0;
    switch (k->key()) {
      case Qt::Key_Down:
      case Qt::Key_Right: step = 1; break;
      case Qt::Key_Up:
      case Qt::Key_Left: step = -1; break;
      default: return false;
    }
    const int n = static_cast<int>(m_buttons.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
      if (m_buttons[static_cast<size_t>(i)].button == watched) at = i;
    if (at < 0) return false;
    for (int i = 1; i < n; ++i) {
      // C++ keeps the sign of a remainder, hence the added n. With three buttons, Up on the first
      // gives (0 - 1) % 3 = -1, then -1 + 3 = 2, the last one. As i stops at n - 1, the starting
      // button is not tried again.
      const Entry& next = m_buttons[static_cast<size_t>(((at + step * i) % n + n) % n)];
      QAbstractButton* b = next.button;
      if (!b || !b->isEnabled() || !b->isVisibleTo(b->window())) continue;
      b->setFocus(Qt::TabFocusReason);
      if (next.automatic) {
        // A click on a checked radio button would clear it; it stays checked.
        if (b->isChecked()) b->setChecked(false);
        b->click();
      }
      return true;
    }
    return true;  // alone in its group: the key does nothing
  }

 private:
  struct Entry {
    QPointer<QAbstractButton> button;
    bool automatic;
  };
  std::vector<Entry> m_buttons;
};

// Splits a template line into words; "quoted text" is one word (with \" inside).
QStringList tokenize(const QString& line) {
  QStringList out;
  QString cur;
  // have notes that a word has begun even when it is still empty: an empty caption in quotes
  // counts as a word, so the coordinates after it keep their index in a CONTROL line.
  bool inQuote = false, have = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (inQuote) {
      if (c == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
        cur += '"';
        ++i;
      } else if (c == '"') {
        inQuote = false;
      } else {
        cur += c;
      }
    } else if (c == '"') {
      inQuote = true;
      have = true;
    } else if (c.isSpace()) {
      if (have) out.append(cur);
      cur.clear();
      have = false;
    } else {
      cur += c;
      have = true;
    }
  }
  if (have) out.append(cur);
  return out;
}

struct DxFailure {};

}  // namespace

const DialogControl* DialogTemplate::control(int cid) const {
  for (const DialogControl& c : controls)
    if (c.id == cid) return &c;
  return nullptr;
}

// Keywords and styles match in either letter case, and a line with too few words is skipped
// without a message. A number that does not parse counts as 0. For example, CONTROL 1005 RICHEDIT
// "" 7 7 200 100 vscroll has nine words: id 1005, an empty caption, a rectangle 200 by 100 units
// at (7, 7), and one style, read from index 8 on.
DialogTemplate ParseDialogTemplate(const QByteArray& text) {
  DialogTemplate t;
  const QStringList lines = QString::fromUtf8(text).split('\n');
  for (QString line : lines) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    const QStringList w = tokenize(line);
    if (w.isEmpty()) continue;
    const QString kw = w[0].toUpper();
    if (kw == "DIALOG" && w.size() >= 3) {
      t.size = QSize(w[1].toInt(), w[2].toInt());
    } else if (kw == "FONT" && w.size() >= 3) {
      t.fontPoints = w[1].toInt();
      t.fontFace = w[2];
    } else if (kw == "CAPTION" && w.size() >= 2) {
      t.caption = w[1];
    } else if (kw == "STYLE") {
      for (int i = 1; i < w.size(); ++i) t.styles.append(w[i].toLower());
    } else if (kw == "CONTROL" && w.size() >= 8) {
      DialogControl c;
      c.id = w[1].toInt();
      c.cls = w[2].toUpper();
      c.caption = w[3];
      c.rect = QRect(w[4].toInt(), w[5].toInt(), w[6].toInt(), w[7].toInt());
      for (int i = 8; i < w.size(); ++i) c.styles.append(w[i].toLower());
      t.controls.push_back(c);
    }
  }
  return t;
}

std::optional<DialogTemplate> LoadDialogTemplate(int id) {
  QFile f(QStringLiteral(":/res/dialogs/%1.dlg").arg(id));
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  DialogTemplate t = ParseDialogTemplate(f.readAll());
  t.id = id;
  return t;
}

QSize DialogBaseUnits(const QString& face, int points) {
  // The base units of the fonts the templates name, as the Chinese edition
  // of the system measures them, so that layouts do not depend on which
  // fonts happen to be installed.
  const QString f = face.toLower();
  if (f == "system") return QSize(8, 16);
  if (f == QString::fromUtf8("宋体") || f == "ms shell dlg" || f == "ms sans serif") {
    if (points <= 9) return QSize(6, 12);
    return QSize((points * 2) / 3, points * 4 / 3 + 2);
  }
  QFontMetrics fm(DialogFont(face, points));
  const int avg =
      (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 +
       1) /
      2;
  return QSize(qMax(1, avg), qMax(1, fm.height()));
}

// A horizontal unit is a quarter of the base width, a vertical one an eighth of the base height.
// Both edges are mapped and the size is their difference, so that neighbours meet without gaps: at
// base width 6, left 3 and width 5 run from 4 to 12, and a control starting at 8 begins at 12. The
// width mapped alone would give 7, not 8.
QRect MapDialogRect(const QRect& du, QSize base) {
  auto mx = [&](int v) { return (v * base.width()) / 4; };
  auto my = [&](int v) { return (v * base.height()) / 8; };
  const int l = mx(du.left()), t = my(du.top());
  const int r = mx(du.left() + du.width()), b = my(du.top() + du.height());
  return QRect(l, t, r - l, b - t);
}

QFont DialogFont(const QString& face, int points) {
  QFont font;
  // Chinese text needs a CJK face; the templates' Windows faces map to it.
  font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("DejaVu Sans")});
  const QString f = face.toLower();
  // Four thirds turn points into pixels at 96 dots per inch: 9 points are 12 pixels. The size is
  // set in pixels because SetZoom multiplies pixelSize(), which is -1 for a font sized in points.
  const int px = f == "system" ? 14 : qMax(9, points * 4 / 3);
  font.setPixelSize(px);
  return font;
}

// Does not return: the throw ends the exchange at once, so members handled earlier keep their new
// values and later ones their old. The message must be shown before the call, as both callers here
// do.
void CDataExchange::Fail() {
  if (m_last >= 0) {
    if (QWidget* w = m_dlg->GetDlgItem(m_last)) {
      w->setFocus(Qt::OtherFocusReason);
      if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    }
  }
  throw DxFailure{};
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
  dx->PrepareCtrl(id);
  QWidget* w = dx->dialog()->GetDlgItem(id);
  auto* e = qobject_cast<QLineEdit*>(w);
  if (!e) return;
  if (!dx->m_bSaveAndValidate()) {
    e->setText(QString::number(value));
    return;
  }
  // An integer: optional blanks and sign, digits, optional blanks.
  const QString text = e->text().trimmed();
  bool ok = false;
  // Empty text and a number beyond the range of int fail here too; value is stored only after a
  // good parse, so otherwise it keeps its old content.
  const int v = text.toInt(&ok, 10);
  if (!ok) {
    AfxMessageBox(LoadString(AFX_IDP_PARSE_INT), MsgIcon::Warning);
    dx->Fail();
  }
  value = v;
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max) {
  if (!dx->m_bSaveAndValidate()) return;
  // Both bounds are allowed values. The check gets only the number, not a control, so its place is
  // right after the DDX_Text of the same field: Fail puts the focus on the control in m_last.
  if (value < min || value > max) {
    AfxMessageBox(LoadString(AFX_IDP_PARSE_INT_RANGE).arg(min).arg(max), MsgIcon::Warning);
    dx->Fail();
  }
}

void DDX_Radio(CDataExchange* dx, int firstId, int& index) {
  dx->PrepareCtrl(firstId);
  CDialog* d = dx->dialog();
  // The group: from firstId in template order up to the next control that
  // starts a group; only its radio buttons count.
  const auto& ctrls = d->dialogTemplate().controls;
  std::vector<QRadioButton*> group;
  bool in = false;
  for (const DialogControl& c : ctrls) {
    if (c.id == firstId) in = true;
    else if (in && c.has("group")) break;
    if (!in || !(c.has("radiobutton") || c.has("autoradiobutton"))) continue;
    if (auto* r = d->item<QRadioButton>(c.id)) group.push_back(r);
  }
  if (dx->m_bSaveAndValidate()) {
    index = -1;
    for (size_t i = 0; i < group.size(); ++i)
      if (group[i]->isChecked()) index = static_cast<int>(i);
  } else {
    // An index of -1, or one past the end, checks nothing and clears the group. This works because
    // neither the buttons nor their QButtonGroup is exclusive.
    for (size_t i = 0; i < group.size(); ++i) group[i]->setChecked(static_cast<int>(i) == index);
  }
}

void DDX_Check(CDataExchange* dx, int id, int& state) {
  dx->PrepareCtrl(id);
  auto* b = dx->dialog()->item<QAbstractButton>(id);
  if (!b) return;
  if (dx->m_bSaveAndValidate()) state = b->isChecked() ? 1 : 0;
  else b->setChecked(state != 0);
}

CDialog::CDialog(int templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId) {
  if (auto t = LoadDialogTemplate(templateId)) {
    m_tmpl = *t;
    m_loaded = true;
  }
}

CDialog::~CDialog() = default;

bool CDialog::Create(QWidget* parent) {
  if (!m_loaded) return false;
  // The Qt::Widget flag takes away the dialog's own window, so it becomes a child inside parent.
  // OnInitDialog's result is ignored below, while DoModal treats false as a cancel.
  setParent(parent, Qt::Widget);
  build(this);
  OnInitDialog();
  return true;
}

int CDialog::DoModal() {
  if (!m_loaded) return -1;
  if (!m_built) build(this);
  if (!m_tmpl.caption.isEmpty()) setWindowTitle(m_tmpl.caption);
  // A pop-up without title bar or frame.
  if (m_tmpl.styles.contains(QLatin1String("noframe"))) setWindowFlag(Qt::FramelessWindowHint, true);
  if (!OnInitDialog()) return IDCANCEL;
  return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CDialog::EndDialog(int result) { done(result == IDOK ? QDialog::Accepted : QDialog::Rejected); }

void CDialog::OnOK() {
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

bool CDialog::UpdateData(bool saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const DxFailure&) {
    return false;
  }
  return true;
}

void CDialog::build(QWidget* host) {
  if (m_built) return;
  m_built = true;
  m_base = DialogBaseUnits(m_tmpl.fontFace, m_tmpl.fontPoints);
  m_pixelSize = MapDialogRect(QRect(QPoint(0, 0), m_tmpl.size), m_base).size();
  setFont(DialogFont(m_tmpl.fontFace, m_tmpl.fontPoints));
  resize(m_pixelSize);
  setWindowTitle(m_tmpl.caption);
  QButtonGroup* radios = nullptr;  // the automatic radio buttons of the current group
  RadioGroupKeys* keys = nullptr;  // the arrow keys of the current group's radio buttons
  for (const DialogControl& c : m_tmpl.controls) {
    if (c.has("group")) {
      radios = nullptr;
      keys = nullptr;
    }
    QWidget* w = makeControl(c, host);
    if (auto* r = qobject_cast<QRadioButton*>(w)) {
      if (!keys) keys = new RadioGroupKeys(this);
      keys->add(r, c.has("autoradiobutton"));
    }
    if (auto* r = qobject_cast<QRadioButton*>(w); r && c.has("autoradiobutton")) {
      // Checking one unchecks the others of its group, as automatic radio
      // buttons do; the program may still uncheck all of them.
      if (!radios) {
        radios = new QButtonGroup(this);
        radios->setExclusive(false);
      }
      radios->addButton(r);
      connect(r, &QRadioButton::toggled, this, [radios, r](bool on) {
        // Unchecking the others raises toggled(false) on them, which returns here, so the handler
        // does not go round in circles. The button group serves only as the list of members.
        if (!on) return;
        for (QAbstractButton* b : radios->buttons())
          if (b != r) b->setChecked(false);
      });
    }
    if (!w) continue;
    m_placed.emplace_back(w, &c);
    placeControl(w, c);
    if (c.has("disabled")) w->setEnabled(false);
    if (c.has("hidden")) w->hide();
    else w->show();
    // Without the tabstop word a control takes the focus by mouse only. QPlainTextEdit is no
    // QTextEdit, so a multi-line EDIT follows this rule too, while rich and single-line boxes keep
    // their own policy.
    if (!c.has("tabstop") && !qobject_cast<QTextEdit*>(w) && !qobject_cast<QLineEdit*>(w))
      w->setFocusPolicy(Qt::ClickFocus);
    if (c.id != -1) m_items.insert(c.id, w);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      const int cid = c.id;
      // A check box or radio button whose id equals IDOK or IDCANCEL must not close the dialog.
      // For push buttons OnCommand runs first, before OnOK reads the controls.
      const bool isPush =
          !(c.has("checkbox") || c.has("autocheckbox") || c.has("radiobutton") || c.has("autoradiobutton"));
      connect(b, &QAbstractButton::clicked, this, [this, cid, isPush] {
        OnCommand(cid);
        if (isPush && cid == IDOK) OnOK();
        else if (isPush && cid == IDCANCEL) OnCancel();
      });
    }
  }
}

void CDialog::placeControl(QWidget* w, const DialogControl& c) {
  const QRect at1 = MapDialogRect(c.rect, m_base);
  QRect r = at1;
  if (m_zoom != 1.0) {
    // The zoomed edges are rounded, not the width, so that neighbours still touch: at zoom 1.5 a
    // box from 5 to 10 runs from 8 to 15, and the next one starts at 15. Starting from at1 keeps
    // rounding errors from adding up over several zooms.
    const int l = qRound(at1.left() * m_zoom), t = qRound(at1.top() * m_zoom);
    r = QRect(l, t, qRound((at1.left() + at1.width()) * m_zoom) - l,
              qRound((at1.top() + at1.height()) * m_zoom) - t);
  }
  // A combo box's template height includes its dropped-down list; the
  // box itself is one line high.
  if (auto* cb = qobject_cast<QComboBox*>(w)) r.setHeight(qMin(r.height(), cb->sizeHint().height()));
  w->setGeometry(r);
  if (auto* l = qobject_cast<QLabel*>(w); l && (c.has("icon") || c.has("bitmap"))) {
    QPixmap pm(QStringLiteral(":/res/images/%1.png").arg(c.caption));
    if (!pm.isNull()) l->setPixmap(pm.scaled(r.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  }
}

// zoom is relative to the template size, not to the present zoom: after 2.0, a call with 1.0 gives
// the original layout. The dialog's own size is not changed here.
void CDialog::SetZoom(double zoom) {
  if (!m_built || zoom <= 0 || qFuzzyCompare(zoom, m_zoom)) return;
  m_zoom = zoom;
  QFont f = DialogFont(m_tmpl.fontFace, m_tmpl.fontPoints);
  f.setPixelSize(qMax(1, qRound(f.pixelSize() * m_zoom)));
  // Comes before the loop because placeControl limits a combo box to its size hint, which depends
  // on the font.
  setFont(f);
  for (auto& [w, c] : m_placed) {
    if (!w) continue;
    placeControl(w, *c);
    // Controls that draw at sizes of their own (the rich-text boxes, the
    // player) follow this property.
    w->setProperty(kPageZoomProperty, m_zoom);
  }
}

QWidget* CDialog::makeControl(const DialogControl& c, QWidget* host) {
  // A factory for the id goes before the template class. Only a button's caption is taken over
  // here; build adds place, focus and visibility, but class styles such as readonly or vscroll are
  // not applied.
  if (auto f = m_factories.value(c.id)) {
    QWidget* w = f(host);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(c.caption);
    return w;
  }
  const QString& k = c.cls;
  if (k == "BUTTON") {
    if (c.has("groupbox")) {
      auto* g = new QGroupBox(c.caption, host);
      g->lower();
      return g;
    }
    if (c.has("checkbox") || c.has("autocheckbox")) return new QCheckBox(c.caption, host);
    if (c.has("radiobutton") || c.has("autoradiobutton")) {
      auto* r = new QRadioButton(c.caption, host);
      r->setAutoExclusive(false);  // groups follow the template's group words
      return r;
    }
    auto* p = new QPushButton(c.caption, host);
    p->setAutoDefault(false);
    if (c.has("defpushbutton")) p->setDefault(true);
    return p;
  }
  if (k == "EDIT") {
    if (c.has("multiline")) {
      auto* e = new QPlainTextEdit(host);
      e->setPlainText(c.caption);
      if (c.has("readonly")) e->setReadOnly(true);
      return e;
    }
    auto* e = new QLineEdit(c.caption, host);
    if (c.has("password")) e->setEchoMode(QLineEdit::Password);
    // Digits only, so no sign can be typed. Empty text passes the validator, which is why DDX_Text
    // still has to refuse it, and setText is not checked by it at all.
    if (c.has("number"))
      e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    if (c.has("center")) e->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    else if (c.has("right")) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (c.has("readonly")) e->setReadOnly(true);
    if (!c.has("border")) e->setFrame(false);
    return e;
  }
  if (k == "STATIC") {
    auto* l = new QLabel(c.caption, host);
    if (c.has("center")) l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    else if (c.has("right")) l->setAlignment(Qt::AlignRight | Qt::AlignTop);
    else l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setWordWrap(!c.has("icon") && !c.has("bitmap"));
    if (c.has("icon") || c.has("bitmap")) {
      QPixmap pm(QStringLiteral(":/res/images/%1.png").arg(c.caption));
      if (!pm.isNull())
        l->setPixmap(
            pm.scaled(MapDialogRect(c.rect, m_base).size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
      l->setText(QString());
    }
    return l;
  }
  if (k == "RICHEDIT") {
    auto* e = new QTextEdit(host);
    e->setAcceptRichText(true);
    return e;
  }
  if (k == "COMBOBOX") {
    auto* cb = new QComboBox(host);
    cb->setEditable(c.has("dropdown") || c.has("simple"));
    return cb;
  }
  if (k == "LISTBOX") return new QListWidget(host);
  if (k == "TRACKBAR") return new QSlider(c.has("vertical") ? Qt::Vertical : Qt::Horizontal, host);
  if (k == "PROGRESS") {
    auto* p = new QProgressBar(host);
    p->setTextVisible(false);
    return p;
  }
  // MEDIAPLAYER, CUSTOM and anything else: an empty place holder that the
  // class replaces through BindControl.
  return new QWidget(host);
}

bool PageZoomChanged(const QWidget& control, const QEvent* e, double* zoom) {
  if (e->type() != QEvent::DynamicPropertyChange ||
      static_cast<const QDynamicPropertyChangeEvent*>(e)->propertyName() != kPageZoomProperty)
    return false;
  // The event names only the property, so the value is read from the control itself. When it is
  // not a number, zoom still receives 0 and the result is false; for other events zoom is left
  // alone.
  bool ok = false;
  *zoom = control.property(kPageZoomProperty).toDouble(&ok);
  return ok;
}
