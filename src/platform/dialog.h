#pragma once
// Dialog templates and the dialogs built from them. A template is data in
// res/dialogs/<id>.dlg: its size in dialog units, its font, and its controls
// with id, class, caption, rectangle and style words. CDialog builds the Qt
// widgets from it, maps dialog units to pixels from the font's base units,
// finds controls by numeric id and moves data between members and controls
// (data exchange) with the validation messages of the platform.
#include <QByteArray>
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

struct DialogControl {
  int id = -1;
  QString cls;  // upper case: BUTTON, EDIT, STATIC, RICHEDIT, COMBOBOX, ...
  QString caption;
  QRect rect;          // dialog units
  QStringList styles;  // lower case style words
  bool has(const char* style) const { return styles.contains(QLatin1String(style)); }
};

struct DialogTemplate {
  int id = 0;
  QSize size;  // dialog units
  QString caption;
  QString fontFace = QStringLiteral("System");
  int fontPoints = 10;
  QStringList styles;
  std::vector<DialogControl> controls;
  const DialogControl* control(int id) const;
};

// Parses the text of a template file; unknown lines are skipped.
DialogTemplate ParseDialogTemplate(const QByteArray& text);
// The template of resource id, or nothing when there is none.
std::optional<DialogTemplate> LoadDialogTemplate(int id);

// Average character width and height in pixels of a template font: the
// units of the dialog-unit mapping (x: 4 units a character, y: 8 a line).
QSize DialogBaseUnits(const QString& face, int points);
QRect MapDialogRect(const QRect& du, QSize base);
// The font the controls of a template use.
QFont DialogFont(const QString& face, int points);

class CDialog;

// Data exchange between a dialog's members and its controls, in the
// direction of saveAndValidate. A failed validation shows the message,
// puts the focus on the control and ends the exchange.
class CDataExchange {
 public:
  CDataExchange(CDialog* dlg, bool save) : m_dlg(dlg), m_save(save) {}
  bool m_bSaveAndValidate() const { return m_save; }
  CDialog* dialog() const { return m_dlg; }
  void PrepareCtrl(int id) { m_last = id; }
  [[noreturn]] void Fail();

 private:
  CDialog* m_dlg;
  bool m_save;
  int m_last = -1;
};

// Text of an edit box as an integer. Saving: text that is not an integer
// shows "请键入一个整数。" and fails.
void DDX_Text(CDataExchange* dx, int id, int& value);
// Range check after DDX_Text of an integer: outside min..max shows the
// range message with min and max and fails.
void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max);
// Index of the checked radio button in the group starting at firstId (-1 none).
void DDX_Radio(CDataExchange* dx, int firstId, int& index);
// Check box state: 0 unchecked, 1 checked.
void DDX_Check(CDataExchange* dx, int id, int& state);

class CDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CDialog(int templateId, QWidget* parent = nullptr);
  ~CDialog() override;

  int templateId() const { return m_templateId; }
  const DialogTemplate& dialogTemplate() const { return m_tmpl; }
  bool hasTemplate() const { return m_loaded; }
  // True once the controls have been built (Create or DoModal).
  bool isCreated() const { return m_built; }

  // Builds the controls as a modeless child of parent (a page) and runs
  // OnInitDialog. False when the template does not exist.
  bool Create(QWidget* parent);
  // Builds the controls as a modal dialog and runs it; IDOK (1) or IDCANCEL (2).
  int DoModal();
  // Ends a modal run with result.
  void EndDialog(int result);

  QWidget* GetDlgItem(int id) const { return m_items.value(id); }
  template <typename T>
  T* item(int id) const {
    return qobject_cast<T*>(GetDlgItem(id));
  }
  QList<int> controlIds() const { return m_items.keys(); }
  QSize templateSizePixels() const { return m_pixelSize; }

  // Lays the controls out again from their dialog units at zoom times the
  // base units, with the dialog's font zoomed alike, so that a page grows
  // with its view and stays crisp. 1 is the template's own size. Each
  // control gets the zoom as its "pageZoom" property.
  void SetZoom(double zoom);
  double zoom() const { return m_zoom; }
  QSize baseUnits() const { return m_base; }

  // Saves (true) or restores (false) member data through DoDataExchange.
  bool UpdateData(bool saveAndValidate = true);

  // Puts a widget of class T on control id instead of the default widget,
  // and stores it in member. Call before Create/DoModal.
  template <typename T>
  void BindControl(int id, T*& member) {
    m_factories[id] = [&member](QWidget* parent) {
      T* w = new T(parent);
      member = w;
      return static_cast<QWidget*>(w);
    };
  }

 protected:
  virtual bool OnInitDialog() {
    UpdateData(false);
    return true;
  }
  virtual void DoDataExchange(CDataExchange*) {}
  // The default push-button commands of a dialog.
  virtual void OnOK();
  virtual void OnCancel();
  // A button of the template was clicked (after any handler connected by the class).
  virtual void OnCommand(int id) { Q_UNUSED(id); }

  void accept() override { OnOK(); }
  void reject() override { OnCancel(); }

 private:
  void build(QWidget* host);
  QWidget* makeControl(const DialogControl& c, QWidget* host);

  int m_templateId;
  DialogTemplate m_tmpl;
  bool m_loaded = false;
  bool m_built = false;
  QSize m_base;
  QSize m_pixelSize;
  double m_zoom = 1.0;
  // Every control built, with its template entry, for SetZoom.
  std::vector<std::pair<QPointer<QWidget>, const DialogControl*>> m_placed;
  void placeControl(QWidget* w, const DialogControl& c);
  QHash<int, QWidget*> m_items;
  QHash<int, std::function<QWidget*(QWidget*)>> m_factories;
};

enum { IDOK = 1, IDCANCEL = 2 };

// Whether e, an event of control, says that the page zoom SetZoom gives the
// control changed; *zoom is then the new zoom.
bool PageZoomChanged(const QWidget& control, const QEvent* e, double* zoom);
