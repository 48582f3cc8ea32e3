#pragma once

#include <QString>
#include <QStringList>

// One target spec of a lesson step: the text naming what the step points at
// on the match screen, read into its form.
//
//   "Layout/Hud/Margin/Row/PhaseChip"       a node path below the screen's root
//   "Notifications/Parchment//RoundEnd"     the first node at any depth below
//                                           the base whose name matches ("*", "?")
//   "Layout/A|Layout/B//Tile_*"             the union of the parts that resolve
//   "@own_cards"                            the cells holding the viewer's cards
//   "@cell_of:archer"                       the cell of the viewer's first archer
//   "@row_of:archer"                        its row in the desktop units list
//   "@unit_of:archer"                       its row in the phone drawer
//   "@target_of:militia"                    the first phone attack-list row aimed
//                                           at a card of that type
//
// A token stands alone: it counts only when a target spec begins with it
// ("@own_cards" only as the whole spec), and its card type is the text
// between the first and the second colon. A token written as a later part of
// a union is read as a node path, and names nothing.
class TargetSpec {
public:
  enum class Form { PATHS, OWN_CARDS, CELL_OF, ROW_OF, UNIT_OF, TARGET_OF };

  static constexpr QChar UNION = u'|';
  static inline const QString SEARCH = QStringLiteral("//");
  // The coach's own footer buttons: outlined, but never pushing its panel away.
  static inline const QString COACH_PREFIX = QStringLiteral("Coach/");

  TargetSpec() = default;
  static TargetSpec parse(const QString& spec);

  Form form() const { return _form; }
  const QString& text() const { return _text; }
  // The card type of a token form ("" for the others).
  const QString& card_type() const { return _card_type; }
  // The non-empty parts of a union (a lone path is a union of one).
  const QStringList& parts() const { return _parts; }
  bool is_token() const { return _form != Form::PATHS; }

  // Points at a board cell: under the cells layer, "@cell_of:", "@own_cards".
  static bool is_board_cell(const QString& spec);
  // One of the coach's own nodes.
  static bool is_coach_own(const QString& spec) { return spec.startsWith(COACH_PREFIX); }

  // Whether `name` matches `pattern`, where "*" stands for any run of
  // characters (none included) and "?" for exactly one.
  static bool matches(QStringView pattern, QStringView name);

private:
  Form _form = Form::PATHS;
  QString _text;
  QString _card_type;
  QStringList _parts;
};
