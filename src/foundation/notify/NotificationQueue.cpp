/*
 * Decides which notification comes next, without drawing anything. Pushed items enter one waiting
 * list at a place set by their kind, and the first moves to the shown slot once that is free. The
 * shown item is no longer in the waiting list, so clearing by tag can't touch it and only
 * dismissing ends it. Repeated toasts are merged on the way in.
 */
#include "foundation/notify/NotificationQueue.h"

namespace {
const QString RIBBON = QStringLiteral("ribbon");
const QString TOAST = QStringLiteral("toast");
const QString PANEL = QStringLiteral("panel");
const QString TURN = QStringLiteral("turn");
}  // namespace

int NotificationQueue::push_ribbon(NotificationItem item) {
  item.id = next_id();
  item.kind = RIBBON;
  if (item.tag.isEmpty()) item.tag = RIBBON;
  _waiting.append(item);
  return item.id;
}

int NotificationQueue::push_panel(NotificationItem item) {
  item.id = next_id();
  item.kind = PANEL;
  item.tag = PANEL;
  // Behind the panels already waiting at the front, ahead of everything else.
  qsizetype at = 0;
  while (at < _waiting.size() && _waiting[at].kind == PANEL) ++at;
  _waiting.insert(at, item);
  return item.id;
}

// A toast equal to the shown one, or to the one waiting, adds no item and uses up no id: the
// caller gets the existing id back. A waiting match also keeps its first dwell.
int NotificationQueue::push_toast(const QString& message, double dwell, ToastOutcome* outcome) {
  auto report = [outcome](ToastOutcome o) {
    if (outcome) *outcome = o;
  };
  if (_shown && _shown->kind == TOAST && _shown->text == message) {
    report(ToastOutcome::RestartedShown);
    return _shown->id;
  }
  NotificationItem item;
  item.kind = TOAST;
  item.tag = TOAST;
  item.text = message;
  item.dwell = dwell;
  for (NotificationItem& w : _waiting) {
    if (w.kind != TOAST) continue;
    if (w.text == message) {
      report(ToastOutcome::SameWaiting);
      return w.id;
    }
    // At most one toast waits: the newer message takes the older one's place.
    item.id = next_id();
    // The new toast keeps the old one's place in the list but has its own id, so dismissing the
    // old id finds nothing.
    w = item;
    report(ToastOutcome::ReplacedWaiting);
    return item.id;
  }
  item.id = next_id();
  // A toast goes ahead of the first item tagged "turn", or to the end if there is none: in [panel,
  // ribbon, turn] it lands at index 2.
  qsizetype at = 0;
  while (at < _waiting.size() && _waiting[at].tag != TURN) ++at;
  _waiting.insert(at, item);
  report(ToastOutcome::Queued);
  return item.id;
}

std::optional<NotificationItem> NotificationQueue::take_next() {
  if (_shown || _waiting.isEmpty()) return std::nullopt;
  _shown = _waiting.takeFirst();
  return _shown;
}

NotificationQueue::Dismissed NotificationQueue::dismiss(int id, NotificationItem* removed) {
  if (_shown && _shown->id == id) {
    if (removed) *removed = *_shown;
    _shown.reset();
    return Dismissed::Shown;
  }
  for (qsizetype i = 0; i < _waiting.size(); ++i) {
    if (_waiting[i].id != id) continue;
    const NotificationItem item = _waiting.takeAt(i);
    if (removed) *removed = item;
    return Dismissed::Waiting;
  }
  return Dismissed::Nothing;
}

QList<NotificationItem> NotificationQueue::clear(const QString& tag) {
  QList<NotificationItem> dropped;
  // The index stays put after a removal, because the next item has moved into that position.
  for (qsizetype i = 0; i < _waiting.size();) {
    if (_waiting[i].tag == tag)
      dropped.append(_waiting.takeAt(i));
    else
      ++i;
  }
  return dropped;
}

QStringList NotificationQueue::waiting_kinds() const {
  QStringList out;
  for (const NotificationItem& i : _waiting) out << i.kind;
  return out;
}

QStringList NotificationQueue::waiting_tags() const {
  QStringList out;
  for (const NotificationItem& i : _waiting) out << i.tag;
  return out;
}

QStringList NotificationQueue::waiting_texts() const {
  QStringList out;
  for (const NotificationItem& i : _waiting) out << i.display_text();
  return out;
}

QList<int> NotificationQueue::waiting_ids() const {
  QList<int> out;
  for (const NotificationItem& i : _waiting) out << i.id;
  return out;
}
