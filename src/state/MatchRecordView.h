#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

#include "core/Rec.h"
#include "core/RecordView.h"
#include "state/Team.h"

// The base of the views over the match state and the records inside it. It
// adds the reading rules the match record shares to RecordView's: tiles,
// counts, health and rounds take the whole-number part of any number; ids and
// lane letters are read as the text they stand for (a null column is the
// castle row, ""); a team is "blue" or "red" or none; lists of records skip
// the entries that are not records.
class MatchRecordView : public RecordView {
public:
  MatchRecordView() = default;
  explicit MatchRecordView(const QVariantMap& record) : RecordView(record) {}
  explicit MatchRecordView(const QVariant& value) : RecordView(value) {}

  // The records of a list of views, for code below the views that takes records.
  template <class View>
  static QVariantList records_of(const QList<View>& views) {
    QVariantList out;
    out.reserve(views.size());
    for (const View& view : views) out.append(view.record());
    return out;
  }
  // The entries of a list that are records, each in its view, in order.
  template <class View>
  static QList<View> views_of(const QVariantList& list) {
    QList<View> out;
    for (const QVariant& entry : list)
      if (Rec::is_map(entry)) out.append(View(entry.toMap()));
    return out;
  }

  // "blue" or "red" as they are; any other value, text or not, gives "".
  static QString team_of(const QVariant& value) {
    const QString team = Rec::text(value);
    return Team::is_team(team) ? team : QString();
  }

protected:
  qint64 whole_part(const QString& key, qint64 fallback = 0) const { return Rec::whole_part(raw(key), fallback); }
  // The whole-number part, or no value when the key is missing, null or not a number.
  std::optional<qint64> maybe_whole_part(const QString& key) const {
    const QVariant v = raw(key);
    // Two fallbacks tell a value that has a whole part from one that has none.
    const qint64 whole = Rec::whole_part(v, 0);
    if (whole != Rec::whole_part(v, 1)) return std::nullopt;
    return whole;
  }
  QString text_form(const QString& key) const { return Rec::text_form(raw(key)); }
  QString team_text(const QString& key) const { return team_of(raw(key)); }
  // The entries of a list that are text, in order.
  QStringList texts(const QString& key) const {
    QStringList out;
    for (const QVariant& entry : list(key))
      if (Rec::is_text(entry)) out.append(entry.toString());
    return out;
  }
  // The entries of a list that are records, each in its view, in order.
  template <class View>
  QList<View> views(const QString& key) const {
    return views_of<View>(list(key));
  }
};
