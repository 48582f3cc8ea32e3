/*
 * Shows one subject's card over a dimmed screen, scaled and placed to fit a given area. Opening
 * builds the card and places it at once; refreshes, resizes and new fit limits queue another
 * placing through the frame clock. The stored signature decides whether a refresh rebuilds the
 * card or only moves it. Visibility doubles as the open flag, so a queued placing that runs after
 * closing does nothing.
 */
#include "phone/MobileInfoSheet.h"

#include <QGraphicsSceneMouseEvent>

#include <algorithm>
#include <cmath>

#include "core/FrameClock.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/Named.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/UiTokens.h"

MobileInfoSheet::MobileInfoSheet(QGraphicsItem* parent) : Control(parent) {
  setObjectName(QStringLiteral("InfoSheet"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  set_anchors_preset(PRESET_FULL_RECT);

  _dim = named(new ColorRect(DIM), QStringLiteral("Dim"), this);
  _dim->set_anchors_preset(PRESET_FULL_RECT);
  _dim->set_mouse_filter(MOUSE_FILTER_STOP);
  // Any press closes the sheet, and the dim keeps it from the board below.
  connect(_dim, &Control::gui_event, this, [this](QEvent* event) {
    const QEvent::Type type = event->type();
    // Qt reports a quick second press as a double click instead of a press, so both types have to
    // close the sheet.
    if (type == QEvent::GraphicsSceneMousePress || type == QEvent::GraphicsSceneMouseDoubleClick) {
      event->accept();
      close();
    } else if (type == QEvent::GraphicsSceneMouseRelease) {
      event->accept();
    }
  });

  _card = named(new PanelContainer(), QStringLiteral("Card"), this);
  _card->set_style(HoverCard::card_style());
  _card->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _card->set_anchors_preset(PRESET_TOP_LEFT);
  _card->set_pivot({0, 0});
  set_visible(false);
}

// A subject with key "k", name "Ann", no sub, not spent and one stat slot (HP, 5) gives
// "k|Ann||false|[[HP,5]]". The picture is left out, so a change of art alone does not rebuild an
// open card.
QString MobileInfoSheet::signature_of(const HoverCard::Content& subject) {
  QStringList stats;
  for (const QStringList& slot : subject.stats)
    stats.append(QLatin1Char('[') + slot.join(QLatin1Char(',')) + QLatin1Char(']'));
  return QStringLiteral("%1|%2|%3|%4|%5")
      .arg(subject.key, subject.name, subject.sub, subject.spent ? QStringLiteral("true") : QStringLiteral("false"),
           QLatin1Char('[') + stats.join(QLatin1Char(',')) + QLatin1Char(']'));
}

void MobileInfoSheet::set_fit(double scale_max, const QRectF& area) {
  _fit_scale = scale_max;
  _fit_area = area;
  if (is_open()) place_later();
}

void MobileInfoSheet::open_on(const HoverCard::Content& subject, const QRectF& anchor) {
  _anchor = anchor;
  build(subject);
  set_visible(true);
  place();
  place_later();
}

void MobileInfoSheet::refresh(const HoverCard::Content& subject, const QRectF& anchor) {
  if (!is_open()) return;
  _anchor = anchor;
  if (signature_of(subject) != _signature) build(subject);
  place_later();
}

void MobileInfoSheet::close() {
  set_visible(false);
  _content = {};
  _signature.clear();
}

bool MobileInfoSheet::is_open() const { return isVisible(); }

QRectF MobileInfoSheet::card_rect() const {
  const double s = shown_scale();
  return QRectF(_card->global_rect().topLeft(), _card->size() * s);
}

double MobileInfoSheet::shown_scale() const { return _card->scale_xy().x(); }

void MobileInfoSheet::resized_event() {
  if (is_open()) place_later();
}

void MobileInfoSheet::build(const HoverCard::Content& subject) {
  _signature = signature_of(subject);
  _content = subject;
  // Only the stored copy loses its picture; the card below is built from `subject`, which still
  // has it.
  _content.art = QPixmap();
  for (QGraphicsItem* child : _card->childItems()) {
    if (auto* c = dynamic_cast<Control*>(child)) {
      // Taken out at once so the old rows no longer count as children of the card, while deletion
      // waits for the event loop.
      _card->remove_child(c);
      c->deleteLater();
    }
  }
  _card->set_size(QSizeF(0, 0));
  VBoxContainer* column = HoverCard::fill_card(_card, subject);
  Label* hint = HoverCard::make_label(HINT, UiTokens::body_font(), HINT_SIZE, UiTokens::TEXT_MUTE);
  hint->setObjectName(QStringLiteral("Hint"));
  hint->set_horizontal_alignment(Label::ALIGN_CENTER);
  column->add_child(hint);
}

void MobileInfoSheet::place_later() {
  FrameClock::instance().defer_once(this, "place", [this] { place(); });
}

void MobileInfoSheet::place() {
  if (!is_open()) return;
  const QSizeF natural = _card->combined_minimum_size();
  _card->set_size(natural);
  if (natural.width() <= 0 || natural.height() <= 0) return;
  const QRectF area = _fit_area.width() > 0 ? _fit_area : global_rect();
  double scale = std::max(0.01, _fit_scale);
  // The tightest limit wins: a 300 x 400 card in an 800 x 360 area with a maximum of 2 gets min(2,
  // 2.67, 0.9) = 0.9 and shows at 270 x 360.
  scale = std::min({scale, area.width() / natural.width(), area.height() / natural.height()});
  scale = std::max(scale, 1e-6);
  const QSizeF shown = natural * scale;
  const double gap = GAP * scale;

  double x = _anchor.center().x() - shown.width() / 2;
  x = std::min(x, area.right() - shown.width());
  // The left limit comes last, so it wins if both cannot hold.
  x = std::max(x, area.left());
  // The centred height stays when the anchor has no height or the card fits neither above nor
  // below it.
  double y = area.center().y() - shown.height() / 2;
  if (_anchor.height() > 0) {
    const double above = _anchor.top() - gap - shown.height();
    const double below = _anchor.bottom() + gap;
    if (above >= area.top())
      y = above;
    else if (below + shown.height() <= area.bottom())
      y = below;
  }
  _card->set_uniform_scale(scale);
  // The anchor and area are on-screen rectangles but the card's position is relative to the sheet,
  // hence the subtraction.
  const QPointF origin = global_rect().topLeft();
  _card->set_position(QPointF(std::floor(x), std::floor(y)) - origin);
}
