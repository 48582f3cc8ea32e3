#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// A lesson's call to action read the way a new player reads it: the presses
// it names, in order, each with the gesture it names ("Tap the Knight, then
// Move, then 5B": a tap on the Knight, on Move, on 5B). The players of the
// end-to-end tests do exactly these presses, so a lesson that leaves out a
// press, or names a gesture that cannot do it, leaves them stuck.
//
// The reading: a line may open with a few words before a colon ("Round one
// done: tap Next ..."); a first way is taken before ", or"; what follows " to
// " is a purpose ("to open it") unless it is a cell ("to 5B"); the clauses
// are parted by commas, "then", "and" and semicolons, and a clause without a
// verb (or a lone word such as "Move", the button) takes the one before it. "X onto C" is a drag's destination; "X on
// C" or "X to C" after place or move is a second press on C; "twice" presses twice. Objects are kept in lower case
// ("the knight card", "tower a", "5b").
class LessonWords {
public:
  struct Press {
    QString verb;    // as written, in lower case: "tap", "hold", "drag", "press", "move" ...
    QString object;  // what is pressed
    QString onto;    // a drag's destination cell, or ""
    int times = 1;
  };

  // Verbs that name how to press; "hold" is a long press.
  static bool is_gesture(const QString& verb) {
    static const QStringList gestures = {QStringLiteral("tap"),   QStringLiteral("hold"),  QStringLiteral("drag"),
                                         QStringLiteral("click"), QStringLiteral("press"), QStringLiteral("pick"),
                                         QStringLiteral("choose")};
    return gestures.contains(verb);
  }
  // Verbs that name what is done, not how: the player presses what they
  // name the plain way.
  static bool is_action(const QString& verb) {
    static const QStringList actions = {QStringLiteral("move"),   QStringLiteral("place"), QStringLiteral("put"),
                                        QStringLiteral("attack"), QStringLiteral("set"),   QStringLiteral("open"),
                                        QStringLiteral("walk"),   QStringLiteral("select")};
    return actions.contains(verb);
  }
  static bool is_verb(const QString& word) { return is_gesture(word) || is_action(word); }
  static bool is_cell(const QString& text) {
    static const QRegularExpression cell(QStringLiteral("^\\d+[abc]$"));
    return cell.match(text).hasMatch();
  }

  // The presses `line` names; none when it names no press at all (a line
  // that only tells).
  static QList<Press> presses(const QString& line) {
    QString words = line.trimmed().toLower();
    while (words.endsWith(QLatin1Char('.')) || words.endsWith(QLatin1Char('!'))) words.chop(1);
    // Before or after a colon: the part that opens with a verb.
    const QStringList parts = words.split(QStringLiteral(": "));
    words.clear();
    for (const QString& part : parts)
      if (is_verb(first_word(part))) {
        words = part;
        break;
      }
    if (words.isEmpty()) return {};
    words = words.section(QStringLiteral(", or "), 0, 0);
    words = without_purpose(words);

    static const QRegularExpression between(QStringLiteral(",\\s*then\\s+|\\s+then\\s+|;\\s*|,\\s*|\\s+and\\s+"));
    QList<Press> out;
    QString verb;
    for (QString clause : words.split(between, Qt::SkipEmptyParts)) {
      clause = clause.trimmed();
      // A lone "Move" or "Attack" after a verb is the button of that name.
      const bool lone = !clause.contains(QLatin1Char(' ')) && !verb.isEmpty();
      if (is_verb(first_word(clause)) && !lone) {
        verb = first_word(clause);
        clause = clause.mid(verb.size()).trimmed();
      }
      if (verb.isEmpty() || clause.isEmpty()) return {};
      out << clause_presses(verb, clause);
    }
    return out;
  }

private:
  static QString first_word(const QString& text) { return text.section(QLatin1Char(' '), 0, 0); }

  // Cuts the first " to ..." that is not followed by a cell.
  static QString without_purpose(const QString& words) {
    qsizetype from = 0;
    while (true) {
      const qsizetype at = words.indexOf(QStringLiteral(" to "), from);
      if (at < 0) return words;
      if (!is_cell(first_word(words.mid(at + 4)).remove(QLatin1Char(',')))) return words.left(at);
      from = at + 4;
    }
  }

  static QList<Press> clause_presses(const QString& verb, QString object) {
    Press press;
    press.verb = verb;
    if (object.endsWith(QStringLiteral(" twice"))) {
      press.times = 2;
      object.chop(6);
    } else if (object.endsWith(QStringLiteral(" again"))) {
      object.chop(6);
    }
    // "X with Y": Y acts on X, so Y is pressed first.
    if (const qsizetype with = object.indexOf(QStringLiteral(" with ")); with > 0) {
      Press first = press;
      first.object = object.mid(with + 6).trimmed();
      press.object = object.left(with).trimmed();
      return {first, press};
    }
    if (const qsizetype onto = object.indexOf(QStringLiteral(" onto ")); onto > 0) {
      press.onto = object.mid(onto + 6).trimmed();
      press.object = object.left(onto).trimmed();
      if (verb == QLatin1String("drag")) return {press};
      Press there = press;
      there.object = press.onto;
      press.onto.clear();
      there.onto.clear();
      return {press, there};
    }
    // A destination after place or move is a press of its own.
    for (const QString& word : {QStringLiteral(" to "), QStringLiteral(" on ")}) {
      const qsizetype at = object.lastIndexOf(word);
      const QString rest = at > 0 ? object.mid(at + word.size()).trimmed() : QString();
      const bool destination =
          word == QLatin1String(" to ") || verb == QLatin1String("place") || verb == QLatin1String("put");
      if (at > 0 && destination && is_cell(rest)) {
        Press there = press;
        there.object = rest;
        press.object = object.left(at).trimmed();
        return {press, there};
      }
    }
    press.object = object.trimmed();
    return {press};
  }
};
