/*
 * Shows a media player as a small widget: transport buttons, a position slider, a status text and
 * a speed menu. The player on show is the widget's own CAudioPlayer, or another one put in its
 * place with UsePlayer. Clicks and slider moves go to that player, and its signals come back
 * through the refresh methods, which read its state anew. The playback speed is shared: it is held
 * once for the process, saved in the settings and passed to the player each widget shows. The
 * layout is chosen again on resizing, on a zoom change and on each transport refresh, since the
 * room and the error text both decide it.
 */
#include "media/MediaPlayer2.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProxyStyle>
#include <QSlider>
#include <QStyle>
#include <QStyleFactory>
#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "media/AudioPlayer.h"
#include "platform/dialog.h"
#include "platform/settings.h"
#include "platform/strings.h"

namespace {

// Fractions are cut off, not rounded: 65.9 gives "1:05" and 3725 gives "1:02:05". Zero, negative
// and NaN input all give "0:00".
QString FormatTime(double seconds) {
  const long long s = seconds > 0 ? static_cast<long long>(seconds) : 0;
  if (s >= 3600)
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QChar('0'))
        .arg(s % 60, 2, 10, QChar('0'));
  return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QChar('0'));
}

QString FormatSpeed(double factor) { return QStringLiteral("%1×").arg(factor, 0, 'f', 1); }

// Every player widget, so that a speed chosen on one reaches the others.
QList<CMediaPlayer2*>& Widgets() {
  static QList<CMediaPlayer2*> widgets;
  return widgets;
}

// The application's style with the slider's handle and groove grown by the
// page zoom.
class ZoomedSliderStyle : public QProxyStyle {
 public:
  // QProxyStyle takes ownership of its base style, so it gets a fresh instance of the same name;
  // given qApp->style() itself, it would delete the application's style along with this one.
  explicit ZoomedSliderStyle(double zoom)
      : QProxyStyle(QStyleFactory::create(qApp->style()->name())), m_zoom(zoom) {}
  // Scales just the three slider metrics, so a thickness of 20 becomes 30 at zoom 1.5; other
  // metrics pass through unchanged.
  int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
    const int v = QProxyStyle::pixelMetric(m, o, w);
    if (m == PM_SliderThickness || m == PM_SliderLength || m == PM_SliderControlThickness)
      return qRound(v * m_zoom);
    return v;
  }

 private:
  double m_zoom;
};

}  // namespace

CMediaPlayer2::CMediaPlayer2(QWidget* parent) : QWidget(parent), m_own(new CAudioPlayer(this)) {
  auto makeButton = [this](QStyle::StandardPixmap icon, const QString& tip) {
    auto* b = new QToolButton(this);
    b->setIcon(style()->standardIcon(icon));
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::TabFocus);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return b;
  };
  m_play = makeButton(QStyle::SP_MediaPlay, LoadString(IDS_PLAYER_PLAY));
  m_pause = makeButton(QStyle::SP_MediaPause, LoadString(IDS_PLAYER_PAUSE));
  m_stop = makeButton(QStyle::SP_MediaStop, LoadString(IDS_PLAYER_STOP));
  m_slider = new QSlider(Qt::Horizontal, this);
  m_slider->setMinimumWidth(16);
  m_slider->setRange(0, 0);
  m_slider->setFocusPolicy(Qt::TabFocus);
  // The time is read at the size of the page's own text.
  m_status = new QLabel(this);
  // With the Ignored policy and this minimum, a long error message cannot claim width from the
  // rest of the row.
  m_status->setMinimumWidth(1);
  m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  // The speed; a click opens the menu of the speeds offered.
  m_speedButton = new QToolButton(this);
  m_speedButton->setToolTip(LoadString(IDS_PLAYER_SPEED));
  m_speedButton->setFocusPolicy(Qt::TabFocus);
  m_speedButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  m_speedButton->setAutoRaise(true);
  m_speedButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  connect(m_speedButton, &QToolButton::clicked, this, &CMediaPlayer2::showSpeedMenu);

  m_row = new QHBoxLayout;
  m_row->setContentsMargins(0, 0, 0, 0);
  m_row->setSpacing(1);
  m_row->addWidget(m_play);
  m_row->addWidget(m_pause);
  m_row->addWidget(m_stop);
  m_row->addWidget(m_slider, 1);
  m_statusRow = new QHBoxLayout;
  m_statusRow->setContentsMargins(0, 0, 0, 0);
  m_statusRow->setSpacing(2);
  m_statusRow->addWidget(m_status, 1);
  m_statusRow->addWidget(m_speedButton);
  m_column = new QVBoxLayout(this);
  m_column->setContentsMargins(1, 1, 1, 1);
  m_column->setSpacing(0);
  m_column->setSizeConstraint(QLayout::SetNoConstraint);  // the template decides the size
  m_column->addLayout(m_row, 3);
  m_column->addLayout(m_statusRow, 2);

  // The lambdas ask for player() at the click, so they need no reconnecting when UsePlayer changes
  // the player.
  connect(m_play, &QToolButton::clicked, this, [this] { player()->Play(); });
  connect(m_pause, &QToolButton::clicked, this, [this] { player()->Pause(); });
  connect(m_stop, &QToolButton::clicked, this, [this] { player()->Stop(); });
  connect(m_slider, &QSlider::sliderReleased, this, &CMediaPlayer2::sliderReleased);
  // A click in the groove (page step) moves playback too.
  connect(m_slider, &QSlider::actionTriggered, this, [this](int action) {
    // Qt sends actionTriggered before value() takes the new position, so the seek is put off to
    // the next pass of the event loop. A drag is left out here, because sliderReleased handles its
    // end.
    if (action != QAbstractSlider::SliderMove && !m_slider->isSliderDown())
      QTimer::singleShot(0, this, [this] { sliderReleased(); });
  });

  // The unzoomed size, from which SetZoom works out each later one.
  m_iconSize = m_play->iconSize();
  m_own->SetSpeed(SavedSpeed());
  // From here on ChangeSpeed reaches this widget; the destructor must take it out again, or the
  // list would hold a dangling pointer.
  Widgets().append(this);
  connectPlayer();
}

CMediaPlayer2::~CMediaPlayer2() {
  if (m_sliderStyle) m_slider->setStyle(nullptr);  // the style goes before the slider
  Widgets().removeAll(this);
  // Left to Qt, these connections would last until the QObject destructor, when the members their
  // handlers use are already gone.
  for (const auto& c : m_connections) disconnect(c);
}

IMediaPlayer* CMediaPlayer2::player() const {
  if (m_other) return m_other.data();
  return m_own;
}

// Null brings the own player back. Another player is given the saved speed before it is connected;
// connectPlayer then reads the speed for display.
void CMediaPlayer2::UsePlayer(IMediaPlayer* other) {
  m_other = other;
  if (other) other->SetSpeed(SavedSpeed());
  connectPlayer();
}

void CMediaPlayer2::connectPlayer() {
  // Without this the former player would go on refreshing the widget and setting its enabled
  // state.
  for (const auto& c : m_connections) disconnect(c);
  m_connections.clear();
  IMediaPlayer* p = player();
  m_connections << connect(p, &IMediaPlayer::playStateChanged, this, [this] { refreshTransport(); })
                << connect(p, &IMediaPlayer::durationChanged, this, [this] { refreshTransport(); })
                << connect(p, &IMediaPlayer::errorOccurred, this, [this] { refreshTransport(); })
                << connect(p, &IMediaPlayer::positionChanged, this, &CMediaPlayer2::refreshPosition)
                << connect(p, &IMediaPlayer::speedChanged, this, [this] { refreshSpeed(); })
                << connect(p, &IMediaPlayer::enabledChanged, this, [this](bool on) { setEnabled(on); });
  // A player shown in place of the own one that goes away leaves the own
  // one on show.
  if (m_other)
    m_connections << connect(m_other.data(), &QObject::destroyed, this, [this] { connectPlayer(); });
  // Signals report only later changes, so what the player already holds is read once here.
  setEnabled(p->IsEnabled());
  refreshSpeed();
  refreshTransport();
}

namespace {
// The speed in the settings, read once a run (three widgets are made at
// start-up).
double& SpeedSetting() {
  static double speed = [] {
    bool ok = false;
    const double v = AppSettings::Open()->value(QStringLiteral("Playback/Speed"), 1.0).toDouble(&ok);
    // A stored value that is not a number counts as normal speed.
    return IMediaPlayer::ClampSpeed(ok ? v : 1.0);
  }();
  return speed;
}
}  // namespace

double CMediaPlayer2::SavedSpeed() { return SpeedSetting(); }

// Writes the settings only when the clamped speed differs from the saved one, but passes it on
// regardless, since a shown player may be running at another speed.
void CMediaPlayer2::ChangeSpeed(double factor) {
  const double s = IMediaPlayer::ClampSpeed(factor);
  if (s != SpeedSetting()) {
    SpeedSetting() = s;
    AppSettings::Open()->setValue(QStringLiteral("Playback/Speed"), s);
  }
  for (CMediaPlayer2* w : Widgets()) w->player()->SetSpeed(s);
}

QMenu* CMediaPlayer2::speedMenu() {
  // Made when first opened: most runs never change the speed.
  if (m_speedMenu) return m_speedMenu;
  m_speedMenu = new QMenu(this);
  auto* group = new QActionGroup(m_speedMenu);
  // Counts in whole tenths, 0.5 to 1.5, so that no rounding error builds up over the loop.
  for (int tenth = 5; tenth <= 15; ++tenth) {
    const double factor = tenth / 10.0;
    QAction* a = m_speedMenu->addAction(FormatSpeed(factor));
    a->setCheckable(true);
    a->setData(factor);
    group->addAction(a);
    connect(a, &QAction::triggered, this, [factor] { ChangeSpeed(factor); });
  }
  // Ticks the current speed; the new menu has no tick yet.
  refreshSpeed();
  return m_speedMenu;
}

void CMediaPlayer2::showSpeedMenu() {
  speedMenu()->popup(m_speedButton->mapToGlobal(QPoint(0, m_speedButton->height())));
}

// Steps from the speed of the player on show, not from the saved one; ChangeSpeed clamps the
// result at the ends of the range.
void CMediaPlayer2::Slower() { ChangeSpeed(player()->GetSpeed() - IMediaPlayer::kSpeedStep); }
void CMediaPlayer2::Faster() { ChangeSpeed(player()->GetSpeed() + IMediaPlayer::kSpeedStep); }

QString CMediaPlayer2::StatusText() const { return m_status->text(); }
QString CMediaPlayer2::SpeedText() const { return m_speedButton->text(); }

void CMediaPlayer2::refreshSpeed() {
  const double s = player()->GetSpeed();
  m_speedButton->setText(FormatSpeed(s));
  // The tolerance allows for a speed reached by adding steps, which can differ from tenth / 10.0
  // in its last bits. setChecked does not emit triggered, so this does not lead back into
  // ChangeSpeed.
  if (m_speedMenu)
    for (QAction* a : m_speedMenu->actions()) a->setChecked(std::abs(a->data().toDouble() - s) < 1e-6);
}

void CMediaPlayer2::SetZoom(double zoom) {
  if (zoom <= 0 || qFuzzyCompare(zoom, m_zoom)) return;
  m_zoom = zoom;
  // Taken from the original size so that zooms do not multiply: an icon of 16 is 24 at zoom 1.5
  // and then 32 at zoom 2.
  const QSize icon(qRound(m_iconSize.width() * zoom), qRound(m_iconSize.height() * zoom));
  for (QToolButton* b : {m_play, m_pause, m_stop}) b->setIconSize(icon);
  // Released rather than replaced, because assigning the new style would delete the old one while
  // the slider still uses it.
  auto* old = m_sliderStyle.release();
  if (!qFuzzyCompare(zoom, 1.0)) {
    m_sliderStyle = std::make_unique<ZoomedSliderStyle>(zoom);
    m_slider->setStyle(m_sliderStyle.get());
  } else {
    m_slider->setStyle(nullptr);
  }
  delete old;  // after the slider has left it
  arrange();
}

bool CMediaPlayer2::event(QEvent* e) {
  double zoom = 1;
  if (PageZoomChanged(*this, e, &zoom)) SetZoom(zoom);
  return QWidget::event(e);
}

void CMediaPlayer2::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  arrange();
}

void CMediaPlayer2::arrange() {
  // The templates give the player anything from a small box to a wide strip
  // one button high. Where there is no room for a second line, the status
  // goes beside the slider when the strip is wide enough, and in the
  // slider's place when the file cannot be played. In a box too narrow for
  // the time and the speed side by side, the speed takes the slider's place
  // on the first line so that the time stays whole.
  const bool failed = !player()->ErrorText().isEmpty();
  // With a text height of 16 at zoom 1, a box less than 40 high gets the single line.
  const bool compact = height() < m_status->fontMetrics().height() + qRound(24 * m_zoom);
  const int timeWidth = m_status->fontMetrics().horizontalAdvance(QStringLiteral("00:00 / 00:00")) + 4;
  const bool narrow = !compact && width() < timeWidth + m_speedButton->sizeHint().width() + 4;
  const int layout = compact ? 1 : narrow ? 2 : 0;
  // Widgets change rows only when the layout number changes; visibility is set on each call, as it
  // also depends on the width and on an error.
  if (layout != m_layout) {
    m_layout = layout;
    for (QWidget* w : {static_cast<QWidget*>(m_status), static_cast<QWidget*>(m_speedButton)}) {
      // Both rows are tried, whichever held the widget; removeWidget does nothing for a widget it
      // does not find.
      m_statusRow->removeWidget(w);
      m_row->removeWidget(w);
    }
    if (compact) {
      m_row->addWidget(m_status);
      m_row->addWidget(m_speedButton);
    } else if (narrow) {
      m_row->addWidget(m_speedButton);
      m_statusRow->addWidget(m_status, 1);
    } else {
      m_statusRow->addWidget(m_status, 1);
      m_statusRow->addWidget(m_speedButton);
    }
  }
  if (compact) {
    // Below this width (220 at zoom 1, 330 at 1.5) the line shows either the slider or, after a
    // failure, the message, and no speed button.
    const bool wide = width() >= qRound(220 * m_zoom);
    m_slider->setVisible(!failed || wide);
    m_status->setVisible(wide || failed);
    m_speedButton->setVisible(wide);
    // The label asks for no width itself, so the stretching slider would squeeze the time away
    // without this minimum.
    m_status->setMinimumWidth(wide && !failed ? timeWidth : 1);
    m_row->setStretchFactor(m_status, failed ? 1 : 0);
  } else {
    m_slider->setVisible(!narrow);
    m_status->setVisible(true);
    m_speedButton->setVisible(true);
    m_status->setMinimumWidth(1);
  }
  setToolTip(failed ? player()->ErrorText() : player()->DisplayName());
}

void CMediaPlayer2::sliderReleased() {
  if (!player()->HasFile()) return;
  // The slider counts milliseconds and the player seconds: 12345 seeks to 12.345.
  player()->SetCurrentPosition(m_slider->value() / 1000.0);
}

void CMediaPlayer2::refreshTransport() {
  const IMediaPlayer* p = player();
  const bool loaded = p->HasFile();
  const long state = p->GetPlayState();
  const bool playing = state == IMediaPlayer::mpPlaying;
  m_play->setEnabled(loaded && !playing);
  m_pause->setEnabled(loaded && playing);
  m_stop->setEnabled(loaded && state != IMediaPlayer::mpStopped);
  m_slider->setEnabled(loaded);
  arrange();
  const QString message = p->ErrorText();
  // Tested before loaded, because CAudioPlayer::fail closes the file before it sets the message: a
  // failed file looks like none at all.
  if (!message.isEmpty()) {
    m_status->setText(message);
    m_status->setToolTip(message);
    m_slider->setRange(0, 0);
    return;
  }
  if (!loaded) {
    m_status->setText(QString());
    m_status->setToolTip(QString());
    m_slider->setRange(0, 0);
    return;
  }
  // The range must be set before the position, since the slider clamps its value to the range it
  // has.
  m_slider->setRange(0, static_cast<int>(p->GetDuration() * 1000));
  refreshPosition(p->GetCurrentPosition());
}

void CMediaPlayer2::refreshPosition(double pos) {
  const IMediaPlayer* p = player();
  if (!p->HasFile() || !p->ErrorText().isEmpty()) return;
  // During a drag the handle stays with the user, while the time text goes on following playback.
  if (!m_slider->isSliderDown()) {
    const QSignalBlocker block(m_slider);
    m_slider->setValue(static_cast<int>(pos * 1000));
  }
  m_status->setText(QStringLiteral("%1 / %2").arg(FormatTime(pos), FormatTime(p->GetDuration())));
  m_status->setToolTip(p->DisplayName());
}
