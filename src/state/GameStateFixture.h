#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

class JsonReaderMemo;

// Read-only look-ups into a match state record (the server's `game_state`, or
// a packaged fixture in the same form). Every function is static and none
// changes the record: the board, the panels, the phone layout and the coach
// all share the one record the match screen holds.
//
// Cells are a tile number (0..10) and a lane letter ("A", "B", "C"); the
// castle cells of tiles 0 and 10 have the empty letter, and a null column
// means the same. The look-ups read the record through MatchStateView and its
// views, which new code should use directly.
class GameStateFixture {
public:
  GameStateFixture() = delete;

  // Reads a fixture file whole; an empty record (logged on "game") when it
  // cannot be opened or does not hold a JSON object.
  static QVariantMap load_file(const QString& path);
  // The same, decoded through `memo` (JsonReaderMemo): what repeats the file
  // read through it last comes out sharing the values read then.
  static QVariantMap load_file(const QString& path, JsonReaderMemo& memo);

  // The card records of `cards` standing on the cell, in list order.
  static QVariantList cards_at(const QVariantMap& state, qint64 lane, const QString& column);
  // The first key of `structures` (in key order) whose record stands on the cell; "" when none.
  static QString structure_key_at(const QVariantMap& state, qint64 lane, const QString& column);
  // The record under structure_key_at; empty when none.
  static QVariantMap structure_at(const QVariantMap& state, qint64 lane, const QString& column);
  // "" for null (or anything that has no text form), else the value as text.
  static QString column_text(const QVariant& raw);
  // The first card record whose id equals card_id; empty for an empty id or no match.
  static QVariantMap card_by_id(const QVariantMap& state, const QString& card_id);
  // What an attack by attacker_id dropped on the cell would hit: the last
  // listed enemy unit there, else an enemy structure still standing; "" for nothing.
  static QString attack_target_id(const QVariantMap& state, qint64 lane, const QString& column,
                                  const QString& attacker_id);

  // The whole-number part of a number (tiles, counts, health and rounds may
  // arrive as reals); the fallback for anything that is not a finite number.
  // The same rule as Rec::whole_part.
  static qint64 whole_part(const QVariant& v, qint64 fallback = 0);
};
