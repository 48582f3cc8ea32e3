#include "panels/HandPanel.h"

#include <QHash>

#include <utility>

#include "core/Rec.h"
#include "engine/DragDrop.h"
#include "engine/layout/BoxContainer.h"
#include "panels/ContextPanel.h"
#include "panels/HandCard.h"
#include "state/MatchKeys.h"

namespace {
const QString KIND = QStringLiteral("kind");
const QString CARD = QStringLiteral("card");
const QString TEAM = QStringLiteral("team");
const QString CARD_ID = QStringLiteral("card_id");
const QString PREPARATION = QStringLiteral("preparation");
const QString GAME_OVER = QStringLiteral("game_over");
}  // namespace

HandPanel::HandPanel(QGraphicsItem* parent) : MarginContainer(parent) {
  setObjectName(QStringLiteral("Hand"));
  set_margins(14, 9, 14, 9);
  // Gaps between cards take drops; presses go on to the panel beneath.
  set_mouse_filter(MOUSE_FILTER_PASS);
  auto* box = new VBoxContainer(this);
  box->setObjectName(QStringLiteral("VBox"));
  box->set_alignment(BoxContainer::ALIGNMENT_CENTER);
  _cards = new HBoxContainer(box);
  _cards->setObjectName(QStringLiteral("Cards"));
  _cards->set_separation(CARD_GAP);
  _cards->set_v_size_flags(SIZE_SHRINK_CENTER);

  // The context panel's border lights while a drag runs that this hand would take.
  connect(&DragDrop::instance(), &DragDrop::drag_started, this, [this](const QVariant& payload) {
    if (accepts_payload(payload)) light_context(true);
  });
  connect(&DragDrop::instance(), &DragDrop::drag_ended, this, [this] { light_context(false); });
}

void HandPanel::light_context(bool on) {
  for (QGraphicsItem* item = parentItem(); item; item = item->parentItem())
    if (auto* context = qobject_cast<ContextPanel*>(item->toGraphicsObject())) {
      context->set_drop_highlight(on);
      return;
    }
}

QList<HandCard*> HandPanel::cards() const {
  QList<HandCard*> out;
  for (Control* c : _cards->child_controls())
    if (auto* card = qobject_cast<HandCard*>(c)) out << card;
  return out;
}

void HandPanel::bind_state(const MatchStateView& state) {
  const bool face_up = state.hand_is_face_up(team);
  const int size = int(state.hand_size(team));
  const int coins = int(state.points(team));
  _phase = state.phase();
  const QVariantList made_of{team, face_up, state.hand(team), size, coins, _phase};
  if (made_of == _cards_of && !cards().isEmpty()) {
    set_place_type(_armed);
    return;
  }
  _cards_of = made_of;

  // The cards already shown are bound again where their type is still held
  // (a refresh comes with every snapshot, and making a card is costly); a
  // card being dragged is among them, so the player's drag lives on. Cards
  // no longer held go.
  QHash<QString, HandCard*> kept;
  for (HandCard* old : cards()) {
    if (!kept.contains(old->objectName())) {
      kept.insert(old->objectName(), old);
      continue;
    }
    old->set_visible(false);
    _cards->remove_child(old);
    old->deleteLater();
  }
  int next = 0;
  const auto reuse = [&](const QString& name) -> HandCard* {
    HandCard* card = kept.take(name);
    if (!card) {
      card = new HandCard();
      card->setObjectName(name);
      _cards->add_child(card);
      // The face-down card arms nothing.
      if (name != HIDDEN_CARD) connect(card, &HandCard::clicked, this, &HandPanel::on_card_clicked);
    } else {
      card->set_inert(false);
      card->set_selected(false);
    }
    // Moving a child re-inserts its siblings: only a card out of place moves.
    if (card->index_in_parent() != next) _cards->move_child(card, next);
    ++next;
    return card;
  };

  if (face_up) {
    for (const QString& type : HAND_ORDER) {
      const int count = int(state.hand_count(team, type));
      if (count <= 0) continue;
      reuse(CARD_PREFIX + type)->bind_known(team, type, count, coins);
    }
  } else {
    reuse(HIDDEN_CARD)->bind_hidden(size, team);
  }
  // A card whose type is no longer held goes; when it was being dragged, that
  // drag ends with it.
  for (HandCard* gone : std::as_const(kept)) {
    if (gone == DragDrop::instance().source()) DragDrop::instance().cancel();
    gone->set_visible(false);
    _cards->remove_child(gone);
    gone->deleteLater();
  }

  if (!_armed.isEmpty() && !has_type(_armed)) {
    _armed.clear();
    emit card_clicked(QString());
  } else {
    set_place_type(_armed);
  }

  if (_phase == GAME_OVER) {
    _armed.clear();
    for (HandCard* card : cards()) {
      card->set_selected(false);
      card->set_inert(true);
    }
  }
}

void HandPanel::on_card_clicked(const QString& card_type) {
  if (_phase != PREPARATION) return;
  emit card_clicked(card_type);
}

HandCard* HandPanel::card_for(const QString& card_type) const {
  for (HandCard* card : cards())
    if (card->card_type() == card_type) return card;
  return nullptr;
}

bool HandPanel::has_type(const QString& card_type) const { return card_for(card_type) != nullptr; }

void HandPanel::set_place_type(const QString& card_type) {
  _armed = card_type;
  for (HandCard* card : cards()) card->set_selected(!card_type.isEmpty() && card->card_type() == card_type);
}

bool HandPanel::accepts_payload(const QVariant& carried) {
  if (!accept_returns) return false;
  const DragPayload payload = DragPayload::of(carried);
  return payload.kind == DragPayload::CARD && payload.team == team;
}

void HandPanel::receive_payload(const QVariant& payload) { emit card_returned(team, DragPayload::of(payload).card_id); }
