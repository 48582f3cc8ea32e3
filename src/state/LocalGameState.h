#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include "core/JsonReaderMemo.h"

// The match state shown without a live seat: a packaged fixture loaded into
// memory, with the handful of sandbox edits the match screen and the
// developer bar make to it. It judges no rules; it only refuses edits that
// have no cell or no card to work on. Every carried-out load or edit emits
// `changed`; a refused edit emits nothing. A card it makes carries a copy of
// the card catalogue's stats for its type.
class LocalGameState : public QObject {
  Q_OBJECT
public:
  // The packaged fixtures (Qt resources).
  static inline const QString PREPARATION_FIXTURE = QStringLiteral(":/data/fixtures/preparation.json");
  static inline const QString REVEAL_FIXTURE = QStringLiteral(":/data/fixtures/reveal.json");
  static inline const QString BATTLE_FIXTURE = QStringLiteral(":/data/fixtures/battle.json");
  static inline const QString ROUND_END_FIXTURE = QStringLiteral(":/data/fixtures/round_end.json");
  static inline const QString RUINS_FIXTURE = QStringLiteral(":/data/fixtures/ruins.json");
  // The mid-game backdrop behind the title and online screens.
  static inline const QString TITLE_FIXTURE = QStringLiteral(":/data/fixtures/title.json");

  explicit LocalGameState(QObject* parent = nullptr);

  const QVariantMap& state() const { return _state; }
  int load_serial() const { return _load_serial; }
  QString fixture_path() const { return _path; }

  void load_fixture(const QString& path);
  void reset();
  void move_card(const QString& card_id, qint64 lane, const QString& column);
  void place_from_hand(const QString& team, const QString& card_type, qint64 lane, const QString& column);
  void return_to_hand(const QString& team, const QString& card_id);
  void fill_cell(qint64 lane, const QString& column, qint64 count, const QString& team, const QString& card_type);

signals:
  void changed();

private:
  QVariantMap make_card(const QString& team, const QString& card_type, qint64 lane, const QString& column);
  int index_of_card(const QString& card_id) const;
  // Adds delta to hand_sizes[team], never below 0; only when hand_sizes is a record.
  void shift_hand_size(const QString& team, qint64 delta);

  QVariantMap _state;
  // What the last load read: a load of a file that repeats much of it (a
  // reset, the next snapshot of a recorded match) shares what repeats.
  JsonReaderMemo _decoded;
  int _load_serial = 0;
  QString _path;
  qint64 _next_card = 1;
};
