/*
 * Scans text by code point for characters that can reorder what stands round them, then either
 * wraps the name in a balanced isolate or strips the direction controls.
 */
#include "core/BidiText.h"

#include <QList>

namespace {

bool is_control(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

bool is_isolate_start(char32_t c) { return c >= 0x2066 && c <= 0x2068; }

}  // namespace

bool BidiText::moves_text(const QString& text) {
  for (char32_t c : text.toUcs4()) {
    if (is_control(c)) return true;
    switch (QChar::direction(c)) {
      case QChar::DirR:
      case QChar::DirAL:
      case QChar::DirAN: return true;
      default: break;
    }
  }
  return false;
}

QString BidiText::isolate(const QString& name) {
  if (!moves_text(name)) return name;
  QString out;
  out.reserve(name.size() + 2);
  out += QChar(FSI);
  int open = 0;
  for (char32_t c : name.toUcs4()) {
    if (c == PDI) {
      // With no inner isolate open, this PDI would close the outer FSI, so it is dropped.
      if (open == 0) continue;
      --open;
    } else if (is_isolate_start(c)) {
      ++open;
    }
    out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
  }
  // One PDI for the outer FSI plus one per isolate left open: two unclosed ones give three.
  out += QString(open + 1, QChar(PDI));
  return out;
}

QString BidiText::without_controls(const QString& text) {
  bool any = false;
  for (QChar c : text)
    if (is_control(c.unicode())) any = true;
  if (!any) return text;
  QString out;
  out.reserve(text.size());
  for (QChar c : text)
    if (!is_control(c.unicode())) out += c;
  return out;
}
