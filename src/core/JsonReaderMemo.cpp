/*
 * Replaces or drops text and tree together, since child offsets index that text.
 */
#include "core/JsonReaderMemo.h"

void JsonReaderMemo::clear() {
  _text.clear();
  _root.reset();
}

void JsonReaderMemo::keep(QString text, std::shared_ptr<const Node> root) {
  _text = std::move(text);
  _root = std::move(root);
}
