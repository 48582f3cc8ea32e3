#pragma once

#include <QList>
#include <QStringList>

#include <optional>

#include "foundation/notify/NotificationItem.h"

// The ordering rules of a notification layer, apart from anything drawn:
// ids, the waiting queue, the one shown item, toast replacement, dismissing
// and clearing. `Notifications` owns one and turns its answers into what the
// player sees.
class NotificationQueue {
public:
  // What a toast push did, so the layer knows whether to restart a dwell.
  enum class ToastOutcome { Queued, ReplacedWaiting, SameWaiting, RestartedShown };

  // Hands out the next id (never reused) and appends / inserts the item.
  int push_ribbon(NotificationItem item);
  int push_panel(NotificationItem item);
  int push_toast(const QString& message, double dwell, ToastOutcome* outcome = nullptr);

  // Takes the first waiting item as the shown one; nothing while one is shown.
  std::optional<NotificationItem> take_next();

  // Ends the shown item with that id (returned so its controls can be freed),
  // or drops a waiting one (returned too). Nothing for an unknown id.
  enum class Dismissed { Nothing, Shown, Waiting };
  Dismissed dismiss(int id, NotificationItem* removed = nullptr);

  // Drops every waiting item with that tag; gives the dropped items.
  QList<NotificationItem> clear(const QString& tag);

  bool has_shown() const { return _shown.has_value(); }
  const NotificationItem* shown() const { return _shown ? &*_shown : nullptr; }
  NotificationItem* shown() { return _shown ? &*_shown : nullptr; }
  const QList<NotificationItem>& waiting() const { return _waiting; }
  bool empty() const { return _waiting.isEmpty(); }

  int current_id() const { return _shown ? _shown->id : -1; }
  QString current_kind() const { return _shown ? _shown->kind : QString(); }
  QString current_tag() const { return _shown ? _shown->tag : QString(); }
  QStringList waiting_kinds() const;
  QStringList waiting_tags() const;
  QStringList waiting_texts() const;
  QList<int> waiting_ids() const;

private:
  int next_id() { return _next_id++; }

  QList<NotificationItem> _waiting;
  std::optional<NotificationItem> _shown;
  int _next_id = 1;
};
