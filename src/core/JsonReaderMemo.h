#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

// What the JSON reader keeps of the last text it read through this memo, so
// that the next read shares whatever repeats: a record or list whose text is
// the same as the one read last time comes out as the very value decoded
// then (Qt's containers are implicitly shared), not as a fresh copy.
//
// A match state arrives many times a second and mostly repeats the last one
// (a battle log only grows, the cards barely move). Shared values cost
// nothing to free when the older state goes, and comparing them is a pointer
// check, so a long log costs a refresh no more than a short one.
//
//   JsonReaderMemo memo;                                // the whole text
//   JsonReaderMemo states(QStringLiteral("game_state")); // the members of that key
//   const QVariant v = JsonReader::parse(text, memo);
//
// Sharing never changes a value: a record or list is reused only when its
// text is the same character for character, and such text reads the same
// value wherever it stands (the reader is strict and has no options). With a
// key, the memo follows the value of every member of that name outside
// another one (the last one read wins), so frames that carry no such member
// leave it as it was. A text that is not JSON leaves the memo as it was.
class JsonReaderMemo {
public:
  // One record or list of the remembered text. Its children are the records
  // and lists directly inside it, in text order; a child may be shared by
  // several texts read one after another, so where it stands is kept by the
  // parent, not by the child.
  struct Node;
  struct Child {
    QString key;           // the member's key in a record; empty in a list
    qsizetype offset = 0;  // where the child's text starts, from the start of the parent's
    std::shared_ptr<const Node> node;
  };
  struct Node {
    qsizetype length = 0;  // of its text, in UTF-16 units
    int height = 0;        // how many levels of records and lists it holds below itself
    QVariant value;
    std::vector<Child> children;
  };

  // Follows the whole text.
  JsonReaderMemo() = default;
  // Follows the values of the members named `key`.
  explicit JsonReaderMemo(const QString& key) : _key(key) {}

  const QString& key() const { return _key; }
  // Nothing is remembered (nothing read yet, or the last followed value was
  // neither a record nor a list).
  bool is_empty() const { return !_root; }
  // Forgets the text read last (what it shares stays with whoever holds it).
  void clear();

  // The remembered text and its root node, for the reader.
  const QString& text() const { return _text; }
  const std::shared_ptr<const Node>& root() const { return _root; }
  void keep(QString text, std::shared_ptr<const Node> root);

private:
  QString _key;
  QString _text;
  std::shared_ptr<const Node> _root;
};
