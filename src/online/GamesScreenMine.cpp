// The strip of the player's own matches above the cards: one row per match
// under way or lobby still waiting, with its Resume button and spinner.
#include <QGraphicsSceneMouseEvent>
#include <QJsonDocument>

#include "core/BidiText.h"
#include "core/Timer.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/layout/BoxContainer.h"
#include "engine/layout/MarginContainer.h"
#include "engine/layout/PanelContainer.h"
#include "foundation/uikit/FocusLinks.h"
#include "foundation/uikit/FramedAvatar.h"
#include "foundation/uikit/Spinner.h"
#include "foundation/uikit/UiTokens.h"
#include "net/OwnMatchView.h"
#include "online/GamesScreen.h"
#include "online/LobbyScreen.h"
#include "state/Team.h"

namespace {

// Links a row and its Resume button to their match. _rebuild_strip writes it, and the focus
// memory, _apply_resuming and mine_button read it back from the button.
const char* const GAME_ID_PROP = "game_id";

Label* label(const QString& name, const QString& text, const QFont& font, int size, const QColor& color) {
  Label* l = LobbyScreen::_label(text, font, size, color);
  l->setObjectName(name);
  return l;
}

QFont display() { return UiTokens::display_font(400); }
QFont body() { return UiTokens::body_font(UiTokens::FONT_BODY); }

}  // namespace

// ---- Texts -------------------------------------------------------------------------------

QString GamesScreen::mine_title(const OwnMatchView& entry) {
  // The name is isolated so that right-to-left letters in it do not reorder the words around it.
  return entry.has_opponent() ? QStringLiteral("vs %1").arg(BidiText::isolate(entry.opponent_name()))
                              : QStringLiteral("Your lobby");
}

// An active match in round 3 with phase "card_pick" and the blue team gives "Round 3 · Card Pick ·
// You play Blue"; a match without a round, phase or team leaves that part out. A lobby gives its
// state and its code.
QString GamesScreen::mine_detail(const OwnMatchView& view) {
  QStringList parts;
  if (view.is_active()) {
    if (view.round()) parts << QStringLiteral("Round %1").arg(*view.round());
    const QString phase = view.phase();
    if (!phase.isEmpty()) {
      // Works on a copy because replace edits in place. Empty parts are skipped, so doubled
      // underscores do not add extra spaces.
      QStringList words =
          QString(phase).replace(QLatin1Char('_'), QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
      for (QString& w : words) w = w.left(1).toUpper() + w.mid(1).toLower();
      parts << words.join(QLatin1Char(' '));
    }
    if (view.team() == Team::BLUE) parts << QStringLiteral("You play Blue");
    if (view.team() == Team::RED) parts << QStringLiteral("You play Red");
  } else {
    parts << (view.has_opponent() ? QStringLiteral("Lobby") : QStringLiteral("Waiting for a player")) << view.code();
  }
  return parts.join(QStringLiteral(" · "));
}

QString GamesScreen::mine_action(const OwnMatchView& entry) {
  return entry.is_active() ? QStringLiteral("Resume") : QStringLiteral("Open lobby");
}

// ---- Own matches --------------------------------------------------------------------------

void GamesScreen::apply_mine(const QList<OwnMatchView>& list) {
  QList<OwnMatchView> kept;
  QVariantList records;
  for (const OwnMatchView& entry : list) {
    // Counts kept entries, so one dropped for its empty id does not use up a place.
    if (kept.size() >= MINE_MAX) break;
    if (entry.game_id().isEmpty()) continue;
    kept << entry;
    records << entry.record();
  }
  // The strip is rebuilt only when what it shows changed.
  const QString key = QString::fromUtf8(QJsonDocument::fromVariant(records).toJson(QJsonDocument::Compact));
  // An unchanged list returns here, which keeps the existing buttons and with them the focus and
  // the running spinner.
  if (key == _mine_key) return;
  _mine_key = key;
  // Must be stored before the rebuild, which reads _mine and not the argument.
  _mine = kept;
  _rebuild_strip();
}

Control* GamesScreen::mine_strip() const { return _strip_margin; }

// Replaces the rows with new ones made from _mine. The old buttons go away, so the focus is
// remembered by game id and handed to the new button of the same match, or to focus_first when
// that match has left the list.
void GamesScreen::_rebuild_strip() {
  QString remembered;
  const Control* focus = FocusLinks::focused(this);
  for (Button* b : std::as_const(_mine_buttons))
    if (b == focus) remembered = b->property(GAME_ID_PROP).toString();
  for (Control* row : _strip_rows->child_controls()) {
    // deleteLater waits for the event loop, so the row is hidden now to keep it from showing
    // beside its replacement.
    row->set_visible(false);
    row->deleteLater();
  }
  _mine_buttons.clear();
  const double row_pad = _phone ? UiTokens::PHONE_MINE_PAD : 10;
  const double button_h = _phone ? UiTokens::PHONE_TOUCH : MINE_BUTTON_HEIGHT;
  bool remembered_found = false;
  for (const OwnMatchView& view : std::as_const(_mine)) {
    auto* row = new PanelContainer();
    row->setObjectName(QStringLiteral("Mine-%1").arg(view.game_id()));
    row->setProperty(GAME_ID_PROP, view.game_id());
    row->set_h_size_flags(SIZE_EXPAND_FILL);
    row->set_cursor_shape(Qt::PointingHandCursor);
    StyleBox look = StyleBox::flat(UiTokens::PICK_BG, 10);
    look.set_border(UiTokens::BORDER, UiTokens::GOLD);
    look.set_content_margins(MINE_PAD_X, row_pad, 12, row_pad);
    row->set_style(look);
    // The row grows when the button needs more room: a button 48 high with padding of 10 needs 68,
    // even if MINE_ROW_HEIGHT is less.
    row->set_custom_minimum_size(QSizeF(0, std::max<double>(MINE_ROW_HEIGHT, button_h + 2 * row_pad)));
    // The view is captured by value because _mine can be replaced while the row still exists.
    connect(row, &Control::gui_event, this, [this, view](QEvent* event) {
      if (event->type() != QEvent::GraphicsSceneMousePress) return;
      if (static_cast<QGraphicsSceneMouseEvent*>(event)->button() != Qt::LeftButton) return;
      event->accept();
      emit resume_requested(view);
    });
    auto* items = new HBoxContainer(row);
    items->setObjectName(QStringLiteral("Items"));
    items->set_separation(MINE_GAP);
    PanelContainer* face = _portrait_well(
        MINE_AVATAR, 2, UiTokens::SEAT_LINE, 6,
        view.has_opponent()
            ? FramedAvatar::avatar_texture(
                  Team::BLUE, view.opponent_avatar().isEmpty() ? QStringLiteral("knight") : view.opponent_avatar())
            : QPixmap());
    if (!view.has_opponent()) {
      Label* q = label(QStringLiteral("Question"), QStringLiteral("?"), display(), 24, UiTokens::TEXT_MUTE);
      q->set_horizontal_alignment(Label::ALIGN_CENTER);
      q->set_vertical_alignment(Label::ALIGN_MIDDLE);
      face->add_child(q);
    }
    items->add_child(face);
    auto* texts = new VBoxContainer();
    texts->setObjectName(QStringLiteral("Texts"));
    texts->set_separation(0);
    texts->set_alignment(BoxContainer::ALIGNMENT_CENTER);
    texts->set_h_size_flags(SIZE_EXPAND_FILL);
    Label* title = label(QStringLiteral("Title"), mine_title(view), display(), 21, UiTokens::TEXT);
    Label* detail = label(QStringLiteral("Detail"), mine_detail(view), body(), 15, UiTokens::CAPTION_LIST);
    for (Label* l : {title, detail}) {
      l->set_text_overrun(Label::OVERRUN_ELLIPSIS);
      texts->add_child(l);
    }
    items->add_child(texts);
    Button* resume = LobbyScreen::_gold_button(mine_action(view), 20, button_h);
    resume->setObjectName(QStringLiteral("Resume"));
    resume->setProperty(GAME_ID_PROP, view.game_id());
    resume->set_custom_minimum_size(QSizeF(MINE_BUTTON_WIDTH, button_h));
    resume->set_v_size_flags(SIZE_SHRINK_CENTER);
    connect(resume, &Button::pressed, this, [this, view] { emit resume_requested(view); });
    // Made hidden in each button; _apply_resuming finds it by its object name and shows it.
    auto* spinner = new Spinner(resume);
    spinner->setObjectName(QStringLiteral("Spinner"));
    spinner->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
    spinner->set_offsets(0, MINE_SPINNER_INSET, 0, -MINE_SPINNER_INSET);
    spinner->arc_color = UiTokens::GOLD_INK;
    QColor track = UiTokens::GOLD_INK;
    track.setAlphaF(0.25);
    spinner->track_color = track;
    spinner->thickness = 3;
    spinner->set_mouse_filter(MOUSE_FILTER_IGNORE);
    spinner->set_visible(false);
    items->add_child(resume);
    // Appended in the order of _mine; _apply_resuming relies on equal indexes.
    _mine_buttons << resume;
    _strip_rows->add_child(row);
    if (view.game_id() == remembered) {
      remembered_found = true;
      // Focus is given in a later timer callback, when another rebuild may already have deleted
      // this button; the QPointer is then null and nothing happens.
      QPointer<Button> target(resume);
      Timer::after(this, 0, [target] {
        if (target) FocusLinks::give(target, false);
      });
    }
  }
  _strip_margin->set_visible(!_mine_buttons.isEmpty());
  // New buttons start in the plain state, so the pending resume is applied to them again.
  _apply_resuming();
  _relink_focus();
  if (!remembered.isEmpty() && !remembered_found) focus_first();
}

// The id is stored, so the mark survives a rebuild of the strip. An empty id clears it.
void GamesScreen::set_resuming(const QString& game_id) {
  _resuming_id = game_id;
  _apply_resuming();
}

void GamesScreen::_apply_resuming() {
  for (int i = 0; i < _mine_buttons.size(); ++i) {
    Button* b = _mine_buttons[i];
    const QString id = b->property(GAME_ID_PROP).toString();
    const bool joining = !_resuming_id.isEmpty() && _resuming_id == id;
    // The label is emptied while joining so that it does not show through the spinner.
    b->set_text(joining ? QString() : mine_action(_mine.value(i)));
    b->set_cursor_shape(joining ? Qt::BusyCursor : Qt::PointingHandCursor);
    if (auto* s = b->find_as<Control>(QStringLiteral("Spinner"))) s->set_visible(joining);
    // Climbs from the button through the Items box to the row panel, matching the nesting made in
    // _rebuild_strip; changing that nesting breaks this cursor update.
    if (auto* row =
            qobject_cast<Control*>(b->parentItem() ? b->parentItem()->parentItem()->toGraphicsObject() : nullptr))
      row->set_cursor_shape(joining ? Qt::BusyCursor : Qt::PointingHandCursor);
  }
}

// Returns null when no row shows this match, for instance when it fell beyond MINE_MAX.
Button* GamesScreen::mine_button(const QString& game_id) const {
  for (Button* b : _mine_buttons)
    if (b->property(GAME_ID_PROP).toString() == game_id) return b;
  return nullptr;
}
