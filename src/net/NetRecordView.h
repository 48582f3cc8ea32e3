#pragma once

#include <QStringList>

#include "core/RecordView.h"

// The base of the server client's record views: the reads shared by several
// of its records on top of RecordView's.
class NetRecordView : public RecordView {
public:
  using RecordView::RecordView;

  // One view per entry of a list of records; an entry that is not a record
  // gives the empty view, a value that is not a list gives none.
  template <class View>
  static QList<View> views_of(const QVariant& list) {
    QList<View> out;
    for (const QVariant& entry : Rec::list(list)) out.append(View(entry));
    return out;
  }

protected:
  // An id: a text, or a whole number (some servers number their players)
  // written in decimal; "" for anything else.
  QString id_text(const QString& key) const {
    const QVariant v = raw(key);
    if (Rec::is_text(v)) return v.toString();
    if (Rec::is_whole(v)) return QString::number(Rec::whole(v));
    return {};
  }
  // A list of texts; entries of another type are skipped, a value that is
  // not a list reads as empty.
  QStringList text_list(const QString& key) const { return texts_of(raw(key)); }

  static QStringList texts_of(const QVariant& value) {
    QStringList out;
    for (const QVariant& entry : Rec::list(value))
      if (Rec::is_text(entry)) out.append(entry.toString());
    return out;
  }
};
