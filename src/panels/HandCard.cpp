/*
 * Builds one card of the hand and turns presses on it into a click or a drag. The constructor
 * makes the widgets once; the two bind methods only refill them, so a card can be bound again and
 * again. Binding also fills or empties the payload, which together with the inert flag decides
 * whether the pointer gets an answer. Hover, selection and drags change flags and then call
 * paint_frame, which works out the whole frame from them. A drag begins in drag_payload and is
 * closed by the end signal of the shared DragDrop.
 */
#include "panels/HandCard.h"

#include <QGraphicsSceneMouseEvent>

#include "board/BoardHosts.h"
#include "board/TinySwordsPack.h"
#include "core/Rec.h"
#include "engine/DragDrop.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/TextureRect.h"
#include "engine/layout/BoxContainer.h"
#include "foundation/uikit/LongPress.h"
#include "foundation/uikit/UiTokens.h"
#include "panels/PanelText.h"
#include "state/CardCatalog.h"
#include "state/CardStatsView.h"
#include "state/Team.h"

namespace {

const QString KIND = QStringLiteral("kind");
const QString TEAM = QStringLiteral("team");
const QString CARD_TYPE = QStringLiteral("card_type");
const QString HAND = QStringLiteral("hand");
const QString HIDDEN = QStringLiteral("hidden");

constexpr int FOOTER_H = 30;
constexpr int ART_INSET = 4;

QString count_caption(int count) { return QStringLiteral("\u00d7%1").arg(count); }

}  // namespace

HandCard::HandCard(QGraphicsItem* parent) : PanelContainer(parent) {
  setObjectName(QStringLiteral("HandCard"));
  set_custom_minimum_size(CARD_SIZE);

  auto* box = new VBoxContainer(this);
  box->setObjectName(QStringLiteral("VBox"));
  box->set_separation(0);

  _art_well = new Panel(box);
  _art_well->set_mouse_filter(Control::MOUSE_FILTER_STOP);
  _art_well->setObjectName(QStringLiteral("ArtWell"));
  _art_well->set_v_size_flags(SIZE_EXPAND_FILL);
  _art = new TextureRect(_art_well);
  _art->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  _art->setObjectName(QStringLiteral("Art"));
  _art->set_expand_mode(TextureRect::EXPAND_IGNORE_SIZE);
  _art->set_stretch_mode(TextureRect::STRETCH_KEEP_ASPECT_CENTERED);
  _art->set_nearest(true);
  _art->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  // The offsets come to 4, 6, -4 and -2, which moves the picture two units down without changing
  // its height.
  _art->set_offsets(ART_INSET, ART_INSET + 2, -ART_INSET, -ART_INSET + 2);

  _cost = new PanelContainer(_art_well);
  _cost->setObjectName(QStringLiteral("Cost"));
  _cost->set_style(UiTokens::circle_style(UiTokens::GOLD, UiTokens::GOLD_EDGE));
  _cost->set_custom_minimum_size(QSizeF(PIP, PIP));
  _cost->set_position(QPointF(5, 5));
  _cost->set_size(QSizeF(PIP, PIP));
  _value = PanelText::label(QStringLiteral("Value"), PanelText::bold(), COST_PX, UiTokens::GOLD_INK, _cost);
  _value->set_horizontal_alignment(Label::ALIGN_CENTER);
  _value->set_vertical_alignment(Label::ALIGN_MIDDLE);

  _footer = new PanelContainer(box);
  _footer->setObjectName(QStringLiteral("Footer"));
  _footer->set_custom_minimum_size(QSizeF(0, FOOTER_H));
  StyleBox footer;
  footer.set_content_margins(8, 0, 8, 0);
  _footer->set_style(footer);
  auto* row = new HBoxContainer(_footer);
  row->set_mouse_filter(Control::MOUSE_FILTER_PASS);
  row->setObjectName(QStringLiteral("Row"));
  row->set_separation(4);
  _name = PanelText::label(QStringLiteral("Name"), UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD),
                           UiTokens::FONT_SIZE, UiTokens::TEXT, row);
  _name->set_h_size_flags(SIZE_EXPAND_FILL);
  _name->set_v_size_flags(SIZE_SHRINK_CENTER);
  _name->set_text_overrun(Label::OVERRUN_ELLIPSIS);
  _count = PanelText::label(QStringLiteral("Count"), PanelText::body(), UiTokens::FONT_SIZE, UiTokens::TEXT_DIM, row);
  _count->set_v_size_flags(SIZE_SHRINK_CENTER);

  // The card takes every press itself; its parts only draw.
  box->set_mouse_filter_recursive(MOUSE_FILTER_IGNORE);

  // Entering counts only while the card takes input, but leaving clears the mark in any case, so
  // no hover mark outlasts the pointer.
  connect(this, &Control::mouse_entered, this, [this] {
    if (!takes_input()) return;
    _hovered_card = true;
    paint_frame();
  });
  connect(this, &Control::mouse_exited, this, [this] {
    _hovered_card = false;
    paint_frame();
  });
  // Whatever ends a drag of this card, it is put down again.
  connect(&DragDrop::instance(), &DragDrop::drag_ended, this, [this] {
    _dragged = false;
    // DragDrop is shared, so a card also hears the end of drags that are not its own. Only the one
    // lifted by drag_payload has a mark to clear and a frame to redraw.
    if (!_lifted) return;
    _lifted = false;
    _pressing = false;
    paint_frame();
  });
  paint_frame();
}

// ---- Binding ---------------------------------------------------------------------------

void HandCard::bind_known(const QString& team, const QString& card_type, int count, int coins) {
  _cost_value = int(CardStatsView(CardCatalog::card_stats(card_type)).points());
  _team = team;
  _look_team = team;
  _type = card_type;
  // A filled payload opens the card to clicks, drags and hover; bind_hidden empties it to close
  // them again.
  _payload = DragPayload::hand(team, card_type);
  _well_fill = team == Team::RED ? UiTokens::BG_ART_RED : UiTokens::BG_ART;
  _art->set_texture(TinySwordsPack::card_art(team, card_type));
  _art->set_flip_h(false);
  _cost->set_visible(true);
  _value->set_text(QString::number(_cost_value));
  _name->set_text(CardCatalog::display_name(card_type));
  _shown_count = count;
  _count->set_text(count_caption(count));
  _count->set_font_color(UiTokens::team_color(team, QStringLiteral("light")));
  // A card the coins do not pay for is faded, yet still clicks and drags:
  // the server has the last word on what may be placed.
  _dimmed = _cost_value > coins;
  QColor m = modulate();
  m.setAlphaF(_dimmed ? DIM_ALPHA : 1.0);
  set_modulate(m);
  set_cursor_shape(Qt::PointingHandCursor);
  paint_frame();
}

// Team, type and payload are cleared together. Without a payload takes_input is false, so clicks
// and drags are refused, and hover_subject answers with a hidden target that gives neither team
// nor type away.
void HandCard::bind_hidden(int count, const QString& look_team) {
  _team.clear();
  _type.clear();
  _payload = {};
  _look_team = look_team;
  _well_fill = UiTokens::BG_ART;
  _art->set_texture(TinySwordsPack::card_art(look_team, QStringLiteral("bluff")));
  _art->set_flip_h(false);
  _cost->set_visible(false);
  _value->set_text(QString());
  _name->set_text(HIDDEN_NAME);
  _shown_count = count;
  _count->set_text(count_caption(count));
  _count->set_font_color(UiTokens::TEXT_DIM);
  _dimmed = false;
  QColor m = modulate();
  m.setAlphaF(1.0);
  set_modulate(m);
  _hovered_card = false;
  set_cursor_shape(Qt::ArrowCursor);
  paint_frame();
}

void HandCard::set_inert(bool on) {
  _inert = on;
  // Turning the flag off restores nothing by itself: the hand cursor comes back with the next
  // bind_known. That also means a card that must end up inert has to be set so after binding, as
  // the hand panel does when the game is over.
  if (!on) return;
  set_cursor_shape(Qt::ArrowCursor);
  _hovered_card = false;
  paint_frame();
}

void HandCard::set_selected(bool on) {
  // Every refresh marks the armed card again; an unchanged mark repaints nothing.
  if (_selected == on) return;
  _selected = on;
  paint_frame();
}

HoverTarget HandCard::hover_subject() const {
  if (_payload.is_empty()) return HoverTarget::hidden();
  return HoverTarget::hand(_team, _type);
}

QString HandCard::name_text() const { return _name->text(); }

QString HandCard::count_text() const { return _count->text(); }

QString HandCard::cost_text() const { return _cost->isVisible() ? _value->text() : QString(); }

// Rebuilds both styles from the current fields, so callers change the fields first and paint last.
// Selection, hover and a lift share one gold border; a card put down while still selected
// therefore stays gold.
void HandCard::paint_frame() {
  StyleBox frame;
  frame.bg_color = UiTokens::team_color(_look_team, QStringLiteral("card_bg"));
  frame.set_border(UiTokens::BORDER,
                   is_hot() ? UiTokens::GOLD : UiTokens::team_color(_look_team, QStringLiteral("card_line")));
  frame.set_radius(UiTokens::RADIUS_CARD);
  frame.set_content_margins_all(UiTokens::BORDER);
  set_style(frame);
  // The well keeps the card's rounded top inside the frame.
  StyleBox well = StyleBox::flat(_well_fill.isValid() ? _well_fill : UiTokens::BG_ART);
  // The inner radius is the outer one less the border width, which keeps the two curves parallel:
  // a radius of 8 with a border of 2 would give 6.
  well.radius[0] = well.radius[1] = UiTokens::RADIUS_CARD - UiTokens::BORDER;
  _art_well->set_style(well);
  update();
}

// ---- Pointer -------------------------------------------------------------------------

void HandCard::gui_input(QEvent* event) {
  const QEvent::Type type = event->type();
  // Qt sends the second press of a quick pair as a double click instead of a press. Counting it as
  // a press keeps the second of two fast clicks from being lost.
  const bool press = type == QEvent::GraphicsSceneMousePress || type == QEvent::GraphicsSceneMouseDoubleClick;
  const bool release = type == QEvent::GraphicsSceneMouseRelease;
  if (!press && !release) return;
  if (!takes_input()) return;
  auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return;
  if (press) {
    _pressing = true;
    _dragged = false;
  } else {
    // A click needs a press that began on this card, no drag since then and no long press that has
    // claimed the gesture.
    const bool click = _pressing && !_dragged && !LongPress::claimed();
    _pressing = false;
    _dragged = false;
    if (click) emit clicked(_type);
  }
  event->accept();
}

QVariant HandCard::drag_payload(const QPointF& local) {
  Q_UNUSED(local);
  if (!takes_input()) return {};
  // The two flags end at different times: _dragged only silences the click and falls with the next
  // press or release, while _lifted keeps the frame gold until the drag has ended.
  _dragged = true;
  _lifted = true;
  paint_frame();
  return _payload.to_variant();
}

Control* HandCard::make_drag_preview() {
  // The player drags a faded copy of the card, held at its present size.
  auto* holder = new Control();
  holder->setObjectName(QStringLiteral("HandCardPreview"));
  holder->set_mouse_filter(MOUSE_FILTER_IGNORE);
  holder->set_size(size());
  auto* copy = new HandCard(holder);
  // Passing the card's own cost as the coins means the cost never exceeds them, so the copy of a
  // card too dear to pay for is not dimmed.
  copy->bind_known(_team, _type, _shown_count, _cost_value);
  copy->set_selected(true);
  copy->set_size(size());
  // This has to follow bind_known, which writes the opacity itself.
  QColor m = copy->modulate();
  m.setAlphaF(PREVIEW_ALPHA);
  copy->set_modulate(m);
  holder->set_mouse_filter_recursive(MOUSE_FILTER_IGNORE);
  return holder;
}

Control* HandCard::drop_host() const {
  // The search starts at the parent and needs an item that is both a DropHost and a Control;
  // without one the card refuses the drop.
  for (QGraphicsItem* item = parentItem(); item; item = item->parentItem()) {
    if (!dynamic_cast<DropHost*>(item)) continue;
    if (auto* c = qobject_cast<Control*>(item->toGraphicsObject())) return c;
  }
  return nullptr;
}

bool HandCard::accepts_payload(const QVariant& payload) {
  Control* host = drop_host();
  return host && host->accepts_payload(payload);
}

void HandCard::receive_payload(const QVariant& payload) {
  if (Control* host = drop_host()) host->receive_payload(payload);
}
