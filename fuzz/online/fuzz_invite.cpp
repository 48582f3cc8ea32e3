// Feeds arbitrary text to the invite parser the join modal reads a pasted
// invite with, and checks what it promises for any text: a password never
// holds a line break nor ends in a blank, comes only with a code that holds no
// blank, and text that is no invite passes through trimmed as the code. From
// the same input it also builds a code and a password the host could have
// sent, writes them with the invite writer and checks they read back.
//
//   build-fuzz/fuzz/fuzz_invite -max_total_time=60 work/ fuzz/online/corpus_invite
#include <QCoreApplication>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "online/LobbyScreen.h"

namespace {

QCoreApplication* g_app = nullptr;

void check(bool ok) {
  if (!ok) std::abort();
}

bool has_line_break(const QString& text) {
  return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

bool has_blank(const QString& text) {
  for (const QChar c : text)
    if (c.isSpace()) return true;
  return false;
}

// A code as the server writes them (letters, digits and dashes), from the
// input's own letters.
QString code_from(const QString& text) {
  QString code;
  for (const QChar c : text) {
    if (c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('-'))) code += c;
    if (code.size() >= 12) break;
  }
  return code.isEmpty() ? QStringLiteral("ABCD-2345") : code;
}

// A password as a host may type it: any characters (the half of the input it
// comes from may have cut a surrogate pair, whose lone half no keyboard
// types) on one line, neither starting nor ending with a blank.
QString password_from(const QString& text) {
  QString password;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      password += c;
      password += text.at(++i);
    } else if (!c.isSurrogate() && c != QLatin1Char('\n') && c != QLatin1Char('\r')) {
      password += c;
    }
  }
  while (!password.isEmpty() && password.front().isSpace()) password.remove(0, 1);
  while (!password.isEmpty() && password.back().isSpace()) password.chop(1);
  return password;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  g_app = new QCoreApplication(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 20000) return 0;
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

  const LobbyScreen::Invite read = LobbyScreen::parse_invite(text);
  check(!has_line_break(read.password));
  check(read.password.isEmpty() || !read.password.back().isSpace());
  if (!read.password.isEmpty()) check(!read.code.isEmpty() && !has_blank(read.code));
  // No invite: the whole text, trimmed, is the code.
  if (!text.contains(LobbyScreen::INVITE_PREFIX)) {
    check(read.code == text.trimmed());
    check(read.password.isEmpty());
  }
  // Whatever was read is part of the text.
  check(text.contains(read.code));
  check(text.contains(read.password));

  // What a host writes reads back as written, with or without a password,
  // with blanks around it as a paste may add them.
  const qsizetype half = text.size() / 2;
  const QString code = code_from(text.left(half));
  const QString password = password_from(text.mid(half));
  for (const QString& sent : {QString(), password}) {
    const QString invite = LobbyScreen::invite_for(code, sent);
    for (const QString& pasted : {invite, QStringLiteral(" \t") + invite + QStringLiteral("\r\n")}) {
      const LobbyScreen::Invite back = LobbyScreen::parse_invite(pasted);
      check(back.code == code);
      check(back.password == sent);
    }
  }
  // A bare code passes through as it is.
  check(LobbyScreen::parse_invite(code).code == code);
  return 0;
}
