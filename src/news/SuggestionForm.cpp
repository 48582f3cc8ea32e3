/*
 * Keeps a small form in step with one draft that outlives it. The first entry into a scene builds
 * the controls, fills them from the draft and shows the sheet; later entries only hook up the key
 * watch and the frame step again. Changes of the kind, the text and the toggle are saved to the
 * draft and then repainted, and painting derives styles, enabled state and focus links afresh from
 * the current values. Sending is a coroutine guarded by `busy`, which looks after each wait
 * whether the form still exists. A step on every frame raises the sheet above an on-screen
 * keyboard.
 */
#include "news/SuggestionForm.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

#include <algorithm>

#include "core/FrameClock.h"
#include "core/Rec.h"
#include "engine/Button.h"
#include "engine/ColorRect.h"
#include "engine/Label.h"
#include "engine/LineEdit.h"
#include "engine/NodePath.h"
#include "engine/TextEdit.h"
#include "engine/layout/BoxContainer.h"
#include "foundation/notify/Notifications.h"
#include "foundation/uikit/Parchment.h"
#include "foundation/uikit/ParchmentKit.h"
#include "foundation/uikit/Ribbon.h"
#include "foundation/uikit/UiTokens.h"
#include "net/GameClient.h"

namespace {

const QString K_KIND = QStringLiteral("kind");
const QString K_TEXT = QStringLiteral("text");
const QString K_CONTACT = QStringLiteral("contact");
const QString K_EMAIL = QStringLiteral("email");
const QString K_CONTACT_OK = QStringLiteral("contact_ok");
const QString K_CONTACT_EMAIL = QStringLiteral("contact_email");
const QString K_GAME_ID = QStringLiteral("game_id");
const QString K_OK = QStringLiteral("ok");
const QString K_FIELD = QStringLiteral("field");
const QString K_DETAIL = QStringLiteral("detail");

// The hosted editors take their text colours from their style sheets once
// one is set (the palette's text roles are put aside then), so both fields
// spell out ink and selection there; the placeholder keeps the palette's.
QString field_colours(const char* selector, const QColor& ink) {
  // Style sheets take all four channels as numbers here, alpha included, on a scale of 0 to 255:
  // SELECTION becomes "rgba(240, 194, 75, 115)".
  auto rgba = [](const QColor& c) {
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
  };
  // %2 stands twice on purpose: selected text keeps the same ink as the rest, and just the
  // background behind it changes.
  return QStringLiteral("%1 { color: %2; selection-background-color: %3; selection-color: %2; }")
      .arg(QLatin1String(selector), rgba(ink), rgba(SuggestionForm::SELECTION));
}

// The using lines make the two colour setters callable from the form, which is why
// _build_text_group holds the box by this type before storing it as a plain TextEdit. The extra
// rule is appended after the base sheet, so it wins where both set the same property with equal
// weight.
class SuggestionText : public TextEdit {
public:
  using EditorControl::set_placeholder_color;
  using EditorControl::set_selection_color;

protected:
  QString editor_style_sheet() const override {
    return TextEdit::editor_style_sheet() + field_colours("QPlainTextEdit", font_color());
  }
};

class SuggestionEmail : public LineEdit {
protected:
  QString editor_style_sheet() const override {
    return LineEdit::editor_style_sheet() + field_colours("QLineEdit", font_color());
  }
};

// Characters as a player counts them: a character outside the basic plane
// is one, not the two UTF-16 units it takes.
int char_count(const QString& text) { return int(text.toUcs4().size()); }

// The path from one control to another for focus links (".." up to the
// nearest common ancestor, then down by names).
QString focus_path(const Control* from, const Control* to) { return from ? from->path_to(to) : QString(); }

// Used for both looks of a field in _paint_wells, the resting well and the focus box over it.
// Sharing the radius here keeps the two outlines on the same corners.
StyleBox well_style(const QColor& fill, double edge, const QColor& edge_color) {
  StyleBox box;
  box.bg_color = fill;
  box.set_border(edge, edge_color);
  box.set_radius(SuggestionForm::FIELD_RADIUS);
  box.set_content_margins(14, 10, 14, 10);
  return box;
}

// Radii 0 and 3 are the left corners, 1 and 2 the right ones. Of the four kinds, "idea" rounds 0
// and 3, "other" rounds 1 and 2, and the two between stay square. A row with a single kind would
// be first and last at once and round all four.
StyleBox kind_style(const QColor& fill, bool first, bool last) {
  StyleBox box;
  box.bg_color = fill;
  box.set_border(SuggestionForm::BORDER, UiTokens::PARCHMENT_INK);
  // Only the row's outer corners are round; the inner edges meet square.
  if (first) box.radius[0] = box.radius[3] = UiTokens::RADIUS_CARD;
  if (last) box.radius[1] = box.radius[2] = UiTokens::RADIUS_CARD;
  box.set_content_margins(SuggestionForm::KIND_PAD_X, SuggestionForm::BORDER, SuggestionForm::KIND_PAD_X,
                          SuggestionForm::BORDER);
  return box;
}

}  // namespace

// ---- The shared draft ---------------------------------------------------------------------

QVariantMap& SuggestionForm::_draft() {
  // One for the whole run, never written to disk.
  static QVariantMap draft;
  // Handed out by reference, so _save_draft and clear_draft change the one stored map; the public
  // draft() returns a copy of it.
  return draft;
}

// Empties the store but not the controls of a form that is still open: the next _save_draft of
// such a form fills it again from what it shows.
void SuggestionForm::clear_draft() { _draft().clear(); }

// ---- Life in the tree -----------------------------------------------------------------------

SuggestionForm::SuggestionForm(QGraphicsItem* parent) : Control(parent) {
  // Nothing is built yet. The host still has to set the client, the account's address and the fit,
  // so the building waits for the first _enter_tree.
  setObjectName(QStringLiteral("SuggestionLayer"));
  set_mouse_filter(MOUSE_FILTER_IGNORE);
}

// The form may be destroyed while still in a scene, so both callbacks into it are cut here as well
// as in _exit_tree.
SuggestionForm::~SuggestionForm() {
  disconnect(_frame_watch);
  _keys.stop();
}

void SuggestionForm::entered_scene() { _enter_tree(); }

void SuggestionForm::left_scene() { _exit_tree(); }

void SuggestionForm::_enter_tree() {
  // Escape reaches the form before any control, the text fields included.
  _keys.watch(scene());
  // An empty or disconnected handle tests false, so entering a scene twice without leaving cannot
  // run the lift step twice per frame.
  if (!_frame_watch)
    _frame_watch = connect(&FrameClock::instance(), &FrameClock::frame, this, [this] { _step_lift(); });
  if (_built) return;
  // Set before anything is built, because _restore_draft below ends in _save_draft and _paint, and
  // both return at once while this is false.
  _built = true;
  set_anchors_and_offsets_preset(PRESET_FULL_RECT);

  QColor dim = UiTokens::SCRIM;
  dim.setAlphaF(float(UiTokens::SCRIM_ROUND));
  _lift_scrim = new ColorRect(dim, this);
  _lift_scrim->setObjectName(QStringLiteral("LiftScrim"));
  // All of the strip's height comes from its offsets: top and bottom are both anchored to the
  // form's bottom edge, so it starts with no height. _step_lift later moves its top edge up by the
  // lift.
  _lift_scrim->set_anchors(0, 1, 1, 1);
  _lift_scrim->set_offsets(0, 0, 0, 0);
  _lift_scrim->set_mouse_filter(MOUSE_FILTER_STOP);
  _lift_scrim->set_visible(false);

  _parchment = new Parchment(this);
  _parchment->setObjectName(QStringLiteral("Parchment"));
  _parchment->set_anchors_and_offsets_preset(PRESET_FULL_RECT);

  notes = new Notifications(this);
  notes->setObjectName(QStringLiteral("Notifications"));
  notes->set_anchors_and_offsets_preset(PRESET_FULL_RECT);

  // The controls must exist before the draft is put into them, and both steps come before
  // show_panel, so the sheet first appears with its final contents.
  _build();
  _restore_draft();

  _parchment->fit_scale = fit_scale;
  _parchment->show_panel(_column, WIDTH, false, UiTokens::SCRIM_ROUND, TITLE, Ribbon::TEAL, Ribbon::HEIGHT_HEADER, -1,
                         0, nullptr, 0, 0, 0, PADDING);
  // A click beside the sheet is swallowed by its scrim and leaves the focus
  // where it was.
  if (_parchment->scrim()) _parchment->scrim()->setFlag(QGraphicsItem::ItemStopsFocusHandling);
  _lift_scrim->setFlag(QGraphicsItem::ItemStopsFocusHandling);
  _apply_fit();
  _paint();
  // Focus waits until this entry has finished. focus_first looks at the scene again, since the
  // form may have left it by then.
  FrameClock::instance().defer(this, [this] { focus_first(); });
}

// The controls and `_built` stay as they are, so a form put back into a scene goes on with the
// same contents. Clearing the handle lets _enter_tree connect the frame step again.
void SuggestionForm::_exit_tree() {
  _keys.stop();
  disconnect(_frame_watch);
  _frame_watch = {};
}

// True reports the key as handled. A held Escape is swallowed too, but its repeats do not cancel:
// otherwise the key press that closed something else could go on to close this form.
bool SuggestionForm::_on_scene_event(QEvent* event) {
  if (!scene() || event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Escape) return false;
  event->accept();
  // The host may free the form on `closed`; nothing of it is touched after.
  if (!key->isAutoRepeat()) cancel();
  return true;
}

void SuggestionForm::resized_event() {
  // The sheet re-fits to the new size first; the toasts follow its scale.
  FrameClock::instance().defer_once(this, "fit", [this] { _apply_fit(); });
}

// With the default fit_scale of 0 the toasts are left alone. Otherwise a sheet shown at 1.6 gives
// toasts at 1.6, while one shown at 0.8 still gives them 1.0.
void SuggestionForm::_apply_fit() {
  if (!_parchment || !notes || fit_scale <= 0 || !scene()) return;
  // Toasts grow with the sheet on a phone, but never shrink below their size.
  notes->set_overlay_fit(std::max(1.0, _parchment->shown_scale()), global_rect());
}

// ---- Building -------------------------------------------------------------------------------

Label* SuggestionForm::_caption(const QString& text) {
  Label* l = ParchmentKit::label(text, UiTokens::body_font(UiTokens::FONT_BODY_BOLD), CAPTION_FONT,
                                 UiTokens::PARCHMENT_CAPTION);
  l->setObjectName(QStringLiteral("Caption"));
  return l;
}

// Starts hidden and empty. Whether the line is visible is the form's record of an error:
// _paint_wells and error_text both read it. The name given here is just the object name; lookups
// go through the keys of `_errors`.
Label* SuggestionForm::_error_line(const QString& name) {
  Label* l = ParchmentKit::label(QString(), UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD), CAPTION_FONT,
                                 UiTokens::PARCHMENT_RED);
  l->setObjectName(name);
  l->set_visible(false);
  return l;
}

void SuggestionForm::_build() {
  // The order of the add_child calls is the order on the sheet, top to bottom. After this method
  // every control pointer is set, and the painting and draft code uses them without null checks
  // once `_built` is true.
  _column = new VBoxContainer();
  _column->setObjectName(QStringLiteral("SuggestionPanel"));
  _column->set_separation(GAP);
  _column->add_child(_build_kinds());
  Label* kind_error = _error_line(QStringLiteral("KindError"));
  // The keys of `_errors` must match what _error_key returns for the field names in an answer. A
  // field without an entry here is reported as a toast instead.
  _errors.insert(QStringLiteral("kind"), kind_error);
  _column->add_child(kind_error);
  _column->add_child(_build_text_group());
  _column->add_child(_build_email_group());
  _column->add_child(_build_contact());
  _column->add_child(_build_actions());
  // The fields take their colours from their style sheets once polished;
  // polish them now, so that the first frame already shows the ink.
  _text->editor()->ensurePolished();
  _email->editor()->ensurePolished();
}

Control* SuggestionForm::_build_kinds() {
  auto* row = new HBoxContainer();
  row->setObjectName(QStringLiteral("Kinds"));
  // Neighbouring edges overlap into one line.
  row->set_separation(-BORDER);
  for (int i = 0; i < KINDS.size(); ++i) {
    // Copied into the click handler below, so each button keeps its own kind after the loop has
    // moved on. KINDS and KIND_NAMES are matched by index: entry 1 is "bug" in the draft and the
    // request, "Bug" on the button.
    const QString which = KINDS[i];
    auto* b = new Button(KIND_NAMES[i]);
    b->setObjectName(KIND_NAMES[i]);
    b->set_custom_minimum_size(QSizeF(0, KIND_HEIGHT));
    b->set_h_size_flags(SIZE_EXPAND_FILL);
    b->set_cursor_shape(Qt::PointingHandCursor);
    b->set_text_font(UiTokens::display_font(400));
    UiTokens::set_font(b, KIND_FONT);
    b->set_focus_style(UiTokens::focus_ring_style(UiTokens::RADIUS_CARD));
    connect(b, &Button::pressed, this, [this, which] { set_kind(which); });
    _kind_buttons.insert(which, b);
    row->add_child(b);
  }
  return row;
}

Control* SuggestionForm::_build_text_group() {
  auto* group = new VBoxContainer();
  group->setObjectName(QStringLiteral("TextGroup"));
  group->set_separation(6);

  auto* head = new HBoxContainer(group);
  head->setObjectName(QStringLiteral("Head"));
  Label* caption = _caption(TEXT_CAPTION);
  caption->set_h_size_flags(SIZE_EXPAND_FILL);
  head->add_child(caption);
  // Shows "0 / 1000" until _restore_draft has put the text in and _on_text_changed counts it.
  _counter = ParchmentKit::label(COUNTER_TEXT.arg(0).arg(MAX_CHARS), UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD),
                                 CAPTION_FONT, UiTokens::PARCHMENT_CAPTION);
  _counter->setObjectName(QStringLiteral("Counter"));
  _counter->set_horizontal_alignment(Label::ALIGN_RIGHT);
  head->add_child(_counter);

  auto* text = new SuggestionText();
  text->setObjectName(QStringLiteral("Text"));
  text->set_custom_minimum_size(QSizeF(0, TEXT_HEIGHT));
  text->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY));
  UiTokens::set_font(text, FIELD_FONT);
  text->set_font_color(UiTokens::PARCHMENT_INK);
  text->set_placeholder_color(PLACEHOLDER_INK);
  text->set_selection_color(SELECTION);
  text->set_placeholder(TEXT_PLACEHOLDER);
  // Lines break at the box's edge between words, inside a word only when it
  // is longer than a line; Tab moves the focus and never types.
  text->editor()->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  text->editor()->setTabChangesFocus(true);
  // Connected before the draft is restored, so filling the box in _restore_draft also fires this;
  // `_restoring` makes the handler ignore that call.
  connect(text, &TextEdit::text_changed, this, &SuggestionForm::_on_text_changed);
  _text = text;
  group->add_child(text);

  Label* error = _error_line(QStringLiteral("TextError"));
  _errors.insert(K_TEXT, error);
  group->add_child(error);
  return group;
}

Control* SuggestionForm::_build_email_group() {
  auto* group = new VBoxContainer();
  group->setObjectName(QStringLiteral("EmailGroup"));
  group->set_separation(6);
  group->add_child(_caption(EMAIL_CAPTION));

  _email = new SuggestionEmail();
  _email->setObjectName(QStringLiteral("Email"));
  _email->set_custom_minimum_size(QSizeF(0, FIELD_HEIGHT));
  _email->set_text_font(UiTokens::body_font(UiTokens::FONT_BODY));
  UiTokens::set_font(_email, FIELD_FONT);
  _email->set_font_color(UiTokens::PARCHMENT_INK);
  _email->set_placeholder_color(PLACEHOLDER_INK);
  _email->set_selection_color(SELECTION);
  _email->set_placeholder(EMAIL_PLACEHOLDER);
  // Phones show their e-mail keyboard for it.
  _email->editor()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
  // QLineEdit emits textEdited for the player's edits but not for setText. Filling in the
  // account's address therefore leaves `_email_typed` false. Once set it stays set for this form,
  // even if the player empties the field again.
  connect(_email->editor(), &QLineEdit::textEdited, this, [this] {
    _email_typed = true;
    _save_draft();
  });
  // The returned task is dropped here and at the Send button. A QCoro task starts at once and runs
  // on to its end without an owner, so send() itself has to watch for the form's death.
  connect(_email, &LineEdit::text_submitted, this, [this] { send(); });
  group->add_child(_email);

  Label* error = _error_line(QStringLiteral("EmailError"));
  _errors.insert(QStringLiteral("contact_email"), error);
  group->add_child(error);
  return group;
}

Control* SuggestionForm::_build_contact() {
  _contact = new Button();
  _contact->setObjectName(QStringLiteral("Contact"));
  _contact->set_toggle_mode(true);
  _contact->set_flat(true);
  // Every state gets an empty style, as the button shows nothing of its own; _draw_check paints
  // the box, and the label beside it is a child.
  for (int s = 0; s < Button::STATE_COUNT; ++s) _contact->set_style(Button::State(s), StyleBox());
  // Keeps the button as narrow as its contents, so a click in the blank space to the right does
  // not flip the toggle.
  _contact->set_h_size_flags(SIZE_SHRINK_BEGIN);
  _contact->set_cursor_shape(Qt::PointingHandCursor);
  _contact->set_focus_style(UiTokens::focus_ring_style(UiTokens::RADIUS_CHIP));

  auto* row = new HBoxContainer(_contact);
  row->setObjectName(QStringLiteral("Row"));
  row->set_separation(12);
  row->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  _check = new Control(row);
  _check->setObjectName(QStringLiteral("Box"));
  _check->set_mouse_filter(MOUSE_FILTER_IGNORE);
  _check->set_custom_minimum_size(QSizeF(CHECK_SIZE, CHECK_SIZE));
  _check->set_v_size_flags(SIZE_SHRINK_CENTER);
  _check->set_draw_hook([this](QPainter* painter) { _draw_check(painter); });
  Label* label = ParchmentKit::label(CONTACT_TEXT, UiTokens::body_font(UiTokens::FONT_BODY_SEMIBOLD), CHECK_FONT,
                                     UiTokens::PARCHMENT_INK);
  label->setObjectName(QStringLiteral("Label"));
  label->set_v_size_flags(SIZE_SHRINK_CENTER);
  row->add_child(label);

  // The toggle is as large as its row plus 8 in height, at any text size.
  auto fit = [this, row] { _contact->set_custom_minimum_size(row->combined_minimum_size() + QSizeF(0, 8)); };
  connect(row, &Control::minimum_size_changed, this, fit);
  // The signal reports later changes of the row, so the first size has to be set by hand.
  fit();
  connect(_contact, &Button::toggled, this, [this] {
    _save_draft();
    _paint();
  });
  // The box is a separate control and is not redrawn just because the pointer enters the button
  // around it, yet its fill depends on that hover.
  connect(_contact, &Control::mouse_entered, _check, [this] { _check->queue_redraw(); });
  connect(_contact, &Control::mouse_exited, _check, [this] { _check->queue_redraw(); });
  return _contact;
}

Control* SuggestionForm::_build_actions() {
  auto* row = new HBoxContainer();
  row->setObjectName(QStringLiteral("Actions"));
  row->set_separation(14);
  row->set_alignment(BoxContainer::ALIGNMENT_END);

  _cancel = ParchmentKit::button(CANCEL_TEXT, UiTokens::PARCHMENT_INK);
  _cancel->setObjectName(QStringLiteral("Cancel"));
  _cancel->set_style(Button::STATE_NORMAL, ParchmentKit::plain_style(Qt::transparent));
  _cancel->set_style(Button::STATE_DISABLED, ParchmentKit::plain_style(Qt::transparent));
  for (auto s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED})
    _cancel->set_style(s, ParchmentKit::plain_style(WASH));
  connect(_cancel, &Button::pressed, this, &SuggestionForm::cancel);
  row->add_child(_cancel);

  _send = ParchmentKit::button(SEND_TEXT, UiTokens::GOLD_INK);
  _send->setObjectName(QStringLiteral("Send"));
  _send->set_style(Button::STATE_NORMAL, ParchmentKit::gold_style(UiTokens::GOLD));
  // Disabled looks the same as normal here on purpose: _paint_send dims the whole button through
  // its alpha, text and band included.
  _send->set_style(Button::STATE_DISABLED, ParchmentKit::gold_style(UiTokens::GOLD));
  _send->set_style(Button::STATE_HOVER, ParchmentKit::gold_style(UiTokens::GOLD_HOVER));
  _send->set_style(Button::STATE_PRESSED, ParchmentKit::gold_style(UiTokens::GOLD_PRESSED));
  _send->set_style(Button::STATE_HOVER_PRESSED, ParchmentKit::gold_style(UiTokens::GOLD_PRESSED));
  Button* send_button = _send;
  _send->set_draw_hook([send_button](QPainter* painter) { ParchmentKit::draw_gold_band(send_button, painter); });
  connect(_send, &Button::pressed, this, [this] { send(); });
  row->add_child(_send);
  return row;
}

// ---- The draft --------------------------------------------------------------------------------

void SuggestionForm::_restore_draft() {
  // Keeps the fields from saving while they are half filled. `d` refers to the stored draft
  // itself, so a save fired by setting the text would replace it with an unset toggle and no
  // address before those two had been read.
  _restoring = true;
  const QVariantMap& d = _draft();
  const QString saved_kind = Rec::text(d, K_KIND);
  // An empty draft or an unknown kind falls back to the first entry, "idea".
  kind = KINDS.contains(saved_kind) ? saved_kind : KINDS.first();
  _text->set_text(Rec::text(d, K_TEXT));
  // The presence of the key counts, not its value. A stored empty address means the player cleared
  // the field, and it comes back empty; with no key the account's address is filled in.
  _email_typed = d.contains(K_EMAIL);
  _email->set_text(_email_typed ? Rec::text(d, K_EMAIL) : account_email);
  _contact->set_pressed(Rec::truth(d.value(K_CONTACT)), true);
  _restoring = false;
  // Runs once for the whole restore: it sets the counter, writes the draft back as now shown and
  // paints the form.
  _on_text_changed();
}

void SuggestionForm::_save_draft() {
  if (_restoring || !_built) return;
  // Built from nothing each time and swapped in whole, so an address left by an earlier save
  // cannot linger when this form has none typed. The text is kept exactly as typed, spaces
  // included.
  QVariantMap d{{K_KIND, kind}, {K_TEXT, _text->text()}, {K_CONTACT, _contact->is_pressed()}};
  // An address the form only filled in from the account stays out of the
  // draft, so the next form fills it in again from whoever is signed in.
  if (_email_typed) d.insert(K_EMAIL, _email->text());
  _draft() = d;
}

// ---- Operations -------------------------------------------------------------------------------

void SuggestionForm::focus_first() {
  if (scene() && _text) _text->setFocus(Qt::OtherFocusReason);
}

// An unknown kind leaves the form unchanged, so `kind` stays one of KINDS and _paint_kinds and
// focus_controls can find its button.
void SuggestionForm::set_kind(const QString& which) {
  if (!KINDS.contains(which)) return;
  kind = which;
  _save_draft();
  _paint();
}

void SuggestionForm::set_text(const QString& value) {
  if (!_text) return;
  // The box reports the change itself, which runs the text-change handling.
  if (_text->text() == value)
    _on_text_changed();
  else
    _text->set_text(value);
}

void SuggestionForm::_on_text_changed() {
  if (_restoring || !_text) return;
  // Counts the text as it stands, with leading and trailing blanks, unlike can_send.
  const int count = char_count(_text->text());
  _counter->set_text(COUNTER_TEXT.arg(count).arg(MAX_CHARS));
  // Above the maximum the counter warns, but the server has the last word.
  _counter->set_font_color(count > MAX_CHARS ? UiTokens::PARCHMENT_RED : UiTokens::PARCHMENT_CAPTION);
  _save_draft();
  _paint();
}

// The minimum is measured after trimming: "add maps" followed by five spaces shows 13 on the
// counter but counts as 8 here, below the 10 needed. The maximum is not checked, and `busy` shuts
// out a second send while one is running.
bool SuggestionForm::can_send() const { return !busy && _text && char_count(_text->text().trimmed()) >= MIN_CHARS; }

// The address goes along only if the toggle is on, even when the field holds one, and an empty
// game id is left out. A bug report with the toggle off and no game carries just the kind, the
// text and contact_ok as false. The text is sent untrimmed, the address trimmed.
QVariantMap SuggestionForm::request_body() const {
  const bool contact = _contact && _contact->is_pressed();
  QVariantMap body{{K_KIND, kind}, {K_TEXT, _text ? _text->text() : QString()}, {K_CONTACT_OK, contact}};
  if (contact) body.insert(K_CONTACT_EMAIL, _email ? _email->text().trimmed() : QString());
  if (!game_id.isEmpty()) body.insert(K_GAME_ID, game_id);
  return body;
}

QCoro::Task<void> SuggestionForm::send() {
  if (!can_send() || !client) co_return;
  // The host may free the form during either wait below. This pointer then turns null, and it has
  // to be tested before any member is used again.
  QPointer<SuggestionForm> self(this);
  // Set before the first wait, so a second click or Enter meanwhile ends at can_send. Every later
  // path on which the form survives has to reset it, or Send would stay locked.
  busy = true;
  _clear_errors();
  _paint();

  if (before_send) {
    // A copy lives in this frame while it runs, so freeing the form (and its
    // callable) mid-step frees nothing the step still uses.
    const BeforeSend step = before_send;
    const bool go_on = co_await step();
    if (!self) co_return;
    if (!go_on) {
      busy = false;
      _paint();
      co_return;
    }
  }
  // Read again after the step, since the client may have been freed or replaced during that wait.
  // It must be there both before and after.
  QPointer<GameClient> sender = client;
  if (!sender) {
    busy = false;
    _paint();
    co_return;
  }

  // The body is put together here, after before_send has finished, so it holds what the fields
  // contain now. Edits made while the request runs are not part of it.
  const QVariantMap answer = co_await sender->send_suggestion(request_body());
  if (!self) co_return;
  busy = false;
  // The host closed the form while the request ran: the answer changes nothing.
  if (!scene()) co_return;

  if (Rec::truth(answer.value(K_OK))) {
    // Must come before the signal, as no member may be used once the host has handled it.
    clear_draft();
    // The host closes and frees the form here.
    emit sent();
    co_return;
  }
  const QString field = Rec::text(answer, K_FIELD);
  QString detail = Rec::text(answer, K_DETAIL);
  // Only a client freed mid-request answers nothing at all; say what happened.
  if (detail.isEmpty()) detail = GameClient::SUGGESTION_UNREACHED;
  // Both "email" and "contact_email" end up at the line under the address. A name with no line,
  // such as "game_id", or no name at all goes to a toast.
  if (!field.isEmpty() && _errors.contains(_error_key(field)))
    show_error(field, detail);
  else
    notes->push_toast(detail);
  // `busy` is false again, so this gives Send its label back and, if the text is still long
  // enough, enables it.
  _paint();
}

void SuggestionForm::cancel() {
  // Saved before the signal, because the fields may be gone once the host has handled it. A
  // running request is not stopped; send() finds out after its wait.
  _save_draft();
  emit closed();
}

QString SuggestionForm::_error_key(const QString& field) {
  // Turns the one alternative name into the key used in `_errors`; other names pass through
  // unchanged.
  return field == QLatin1String("email") ? K_CONTACT_EMAIL : field;
}

// ---- Error lines ------------------------------------------------------------------------------

void SuggestionForm::show_error(const QString& field, const QString& message) {
  Label* line = _errors.value(_error_key(field));
  if (!line) return;
  // Both texts are remembered, so the sheet wraps the line again from the
  // message when the text size changes.
  const QString wrapped = Parchment::word_wrap(message, line->text_font(), line->font_size(), INNER_WIDTH);
  line->setProperty(Parchment::UNWRAPPED_META, message);
  line->setProperty(Parchment::WRAPPED_META, wrapped);
  line->set_text(wrapped);
  // An empty message hides the line, which also takes the red edge off the field in the
  // _paint_wells call that follows. Lines of other fields stay as they are until the next send
  // clears them.
  line->set_visible(!message.isEmpty());
  _paint_wells();
  _refit_later();
}

void SuggestionForm::_clear_errors() {
  for (Label* line : std::as_const(_errors)) {
    line->set_visible(false);
    line->set_text(QString());
    // An invalid QVariant removes a dynamic property, so no old message is left on the line to be
    // wrapped again.
    line->setProperty(Parchment::UNWRAPPED_META, QVariant());
    line->setProperty(Parchment::WRAPPED_META, QVariant());
  }
  _paint_wells();
  _refit_later();
}

QString SuggestionForm::error_text(const QString& field) const {
  const Label* line = _errors.value(_error_key(field));
  if (!line || !line->isVisible()) return {};
  // Gives the message as it was passed to show_error, without the line breaks put in for display.
  return line->property(Parchment::UNWRAPPED_META).toString();
}

void SuggestionForm::_refit_later() {
  // The sheet grows or shrinks to the column once the column has laid out.
  FrameClock::instance().defer_once(this, "refit", [this] {
    if (_parchment && _parchment->is_shown()) _parchment->refit();
    // Comes after the refit, which can change the scale that the toasts follow.
    _apply_fit();
  });
}

// ---- Painting -----------------------------------------------------------------------------------

void SuggestionForm::_paint() {
  if (!_built) return;
  _paint_kinds();
  _paint_send();
  _check->queue_redraw();
  _paint_wells();
  // The links depend on the picked kind and on whether Send can be used, so they are renewed with
  // every repaint.
  _link_focus();
}

void SuggestionForm::_paint_kinds() {
  for (int i = 0; i < KINDS.size(); ++i) {
    Button* b = _kind_buttons.value(KINDS[i]);
    const bool picked = KINDS[i] == kind;
    const bool first = i == 0;
    const bool last = i == KINDS.size() - 1;
    const StyleBox rest = kind_style(picked ? UiTokens::PARCHMENT_INK : QColor(Qt::transparent), first, last);
    // The picked kind keeps its solid fill under the pointer; the others get a faint wash.
    const StyleBox active = picked ? rest : kind_style(WASH, first, last);
    b->set_style(Button::STATE_NORMAL, rest);
    b->set_style(Button::STATE_DISABLED, rest);
    for (auto s : {Button::STATE_HOVER, Button::STATE_PRESSED, Button::STATE_HOVER_PRESSED}) b->set_style(s, active);
    const QColor ink = picked ? UiTokens::RIBBON_INK : UiTokens::PARCHMENT_INK;
    for (int s = 0; s < Button::STATE_COUNT; ++s) b->set_font_color(Button::State(s), ink);
    b->update();
  }
}

void SuggestionForm::_paint_send() {
  const bool enabled = can_send();
  // Read before the button is disabled and loses its focus mode, as either may take the focus
  // away. Pressing Send leads here with `busy` set, and the last line then hands the focus to
  // Cancel so the keyboard keeps a place on the form.
  const bool had_focus = _send->hasFocus();
  _send->set_text(busy ? SENDING_TEXT : SEND_TEXT);
  _send->set_disabled(!enabled);
  _send->set_focus_mode(enabled ? FOCUS_ALL : FOCUS_NONE);
  _send->set_cursor_shape(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
  QColor fade = _send->modulate();
  fade.setAlphaF(enabled ? 1.0f : float(DISABLED_ALPHA));
  _send->set_modulate(fade);
  if (had_focus && !enabled) _cancel->setFocus(Qt::MouseFocusReason);
}

void SuggestionForm::_paint_wells() {
  auto paint = [](EditorControl* field, const Label* error) {
    // The red edge follows the error line's visibility, so this has to run after a line is shown
    // or hidden.
    const bool flagged = error && error->isVisible();
    field->set_style(well_style(WELL, 2, flagged ? UiTokens::PARCHMENT_RED : WELL_EDGE));
    StyleBox focused = well_style(Qt::transparent, 3, WELL_FOCUS);
    // The focus box lies over the resting well. Without a centre it adds just its thicker edge and
    // leaves the fill, and a red edge's well, to the style beneath.
    focused.draw_center = false;
    field->set_focus_box(focused);
  };
  paint(_text, _errors.value(K_TEXT));
  paint(_email, _errors.value(K_CONTACT_EMAIL));
}

void SuggestionForm::_draw_check(QPainter* painter) const {
  const bool on = _contact->is_pressed();
  const QColor fill = on ? UiTokens::PARCHMENT_INK : _contact->is_hovered() ? WASH : WELL;
  StyleBox box = StyleBox::flat(fill, 4);
  box.set_border(BORDER, UiTokens::PARCHMENT_INK);
  const QRectF r(QPointF(0, 0), _check->size());
  box.paint(painter, r, _check->draw_tint());
  if (!on) return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  // Multiplied by the same tint as the box, so that the tick fades along with it.
  QPen pen(StyleBox::multiply(UiTokens::RIBBON_INK, _check->draw_tint()), 3);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  // Fractions of the box, so the tick scales with it. At 26 by 26 it runs from (6.24, 13.52) down
  // to (10.92, 18.2) and up to (19.76, 7.8).
  const QPointF tick[3] = {{r.width() * 0.24, r.height() * 0.52},
                           {r.width() * 0.42, r.height() * 0.70},
                           {r.width() * 0.76, r.height() * 0.30}};
  painter->drawPolyline(tick, 3);
  painter->restore();
}

QString SuggestionForm::counter_text() const { return _counter ? _counter->text() : QString(); }
QColor SuggestionForm::counter_color() const { return _counter ? _counter->font_color() : QColor(); }

// ---- Focus ----------------------------------------------------------------------------------------

QList<Control*> SuggestionForm::focus_controls() const {
  QList<Control*> chain;
  if (!_built) return chain;
  // The picked kind stands for its whole row, so Tab stops there once; the arrow keys reach the
  // other kinds. Send joins the chain only while it can take the focus.
  chain << _kind_buttons.value(kind) << _text << _email << _contact << _cancel;
  if (can_send()) chain << _send;
  return chain;
}

void SuggestionForm::_link_focus() {
  const QList<Control*> chain = focus_controls();
  const int n = int(chain.size());
  if (n == 0) return;
  const QString stay = QStringLiteral(".");
  // Wraps at both ends. C++ keeps the sign in %, hence the added n: with six controls, -1 gives
  // -1, then 5, the last one, and 6 gives 0.
  auto at = [&](int i) { return chain[((i % n) + n) % n]; };
  for (int i = 0; i < n; ++i) {
    Control* c = chain[i];
    c->set_focus_next(focus_path(c, at(i + 1)));
    c->set_focus_previous(focus_path(c, at(i - 1)));
    // The text box keeps Up and Down for its caret.
    c->set_focus_neighbor(SIDE_BOTTOM, c == _text ? QString() : focus_path(c, at(i + 1)));
    c->set_focus_neighbor(SIDE_TOP, c == _text ? QString() : focus_path(c, at(i - 1)));
  }
  // Every kind button: Left and Right walk the row and stop at its ends; Tab
  // and Down go on to the text, Shift+Tab and Up back to the chain's end.
  for (int i = 0; i < KINDS.size(); ++i) {
    Button* b = _kind_buttons.value(KINDS[i]);
    b->set_focus_neighbor(SIDE_LEFT, i > 0 ? focus_path(b, _kind_buttons.value(KINDS[i - 1])) : stay);
    b->set_focus_neighbor(SIDE_RIGHT, i + 1 < KINDS.size() ? focus_path(b, _kind_buttons.value(KINDS[i + 1])) : stay);
    b->set_focus_next(focus_path(b, _text));
    b->set_focus_neighbor(SIDE_BOTTOM, focus_path(b, _text));
    b->set_focus_previous(focus_path(b, chain.last()));
    b->set_focus_neighbor(SIDE_TOP, focus_path(b, chain.last()));
  }
  _contact->set_focus_neighbor(SIDE_LEFT, stay);
  _cancel->set_focus_neighbor(SIDE_LEFT, stay);
  _cancel->set_focus_neighbor(SIDE_RIGHT, can_send() ? focus_path(_cancel, _send) : stay);
  _send->set_focus_neighbor(SIDE_LEFT, focus_path(_send, _cancel));
  _send->set_focus_neighbor(SIDE_RIGHT, stay);
}

bool SuggestionForm::_field_focused(const Control* field) const { return field && field->hasFocus(); }

// ---- Keyboard lift ----------------------------------------------------------------------------------

double SuggestionForm::lift_for(double form_height, double window_height, double keyboard, double top, double bottom) {
  // The keyboard is measured in window pixels and the edges in form units, hence the scale. Form
  // 1440, window 720, keyboard 300: scale 2, limit 1440 - 600 - 12 = 828. A field from 900 to 950
  // is lifted by 122, so its bottom rests at 828. An unknown window height counts as scale 1.
  if (keyboard <= 0 || form_height <= 0) return 0.0;
  const double scale = window_height > 0 ? form_height / window_height : 1.0;
  const double limit = form_height - keyboard * scale - LIFT_MARGIN;
  // The upper bound keeps the field's top in view: with the top at 100 the lift stops at 88, even
  // if the bottom stays covered. It is held at 0 or more because std::clamp needs its bounds in
  // order.
  return std::clamp(bottom - limit, 0.0, std::max(0.0, top - LIFT_MARGIN));
}

double SuggestionForm::_keyboard_height() const {
  // Any override from 0 up replaces the measured height, so 0 stands for no keyboard; the default
  // of -1 leaves the choice to the platform.
  if (keyboard_height_override >= 0) return keyboard_height_override;
  if (!UiTokens::is_mobile_platform()) return 0.0;
  const QInputMethod* im = QGuiApplication::inputMethod();
  return im && im->isVisible() ? im->keyboardRectangle().height() : 0.0;
}

void SuggestionForm::_step_lift() {
  if (!_built || !scene()) return;
  Control* field = _field_focused(_text)    ? static_cast<Control*>(_text)
                   : _field_focused(_email) ? static_cast<Control*>(_email)
                                            : nullptr;
  // Stays 0 when neither field has the focus or the keyboard is gone, which brings the sheet back
  // down in a single step.
  double wanted = 0.0;
  const double keyboard = _keyboard_height();
  if (field && keyboard > 0 && size().height() > 0) {
    double window_h = 0;
    const QList<QGraphicsView*> views = scene()->views();
    if (!views.isEmpty()) window_h = views.first()->height();
    // Where the field lies without the lift in force now.
    const QRectF r = mapRectFromItem(field, field->rect());
    // Adding the lift back keeps the result steady from frame to frame: a field at 900 lifted by
    // 122 is now found at 778, and 778 + 122 gives 900 and the same lift again.
    wanted = lift_for(size().height(), window_h, keyboard, r.top() + _lift, r.bottom() + _lift);
  }
  // Skips the layout work on frames where nothing moved, and ignores rounding noise in the mapped
  // position.
  if (std::abs(wanted - _lift) < 0.01) return;
  _lift = wanted;
  // The sheet and its scrim rise together; the strip covers what they leave bare.
  _parchment->set_offsets(0, -_lift, 0, -_lift);
  _lift_scrim->set_offsets(0, -_lift, 0, 0);
  _lift_scrim->set_visible(_lift > 0);
}
