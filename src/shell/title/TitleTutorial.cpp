#include "shell/title/TitleTutorial.h"

#include "core/Rec.h"
#include "foundation/uikit/UiTokens.h"

QString TitleTutorial::state() {
  const QString text = Rec::text(UiTokens::setting(KEY, TUTORIAL_NEW), TUTORIAL_NEW);
  return text.isEmpty() ? TUTORIAL_NEW : text;
}

bool TitleTutorial::is_settled(const QString& state) { return state == TUTORIAL_DONE || state == TUTORIAL_SKIPPED; }

QList<int> TitleTutorial::chapters_done() {
  return parse_chapters(Rec::text(UiTokens::setting(CHAPTERS_KEY, QString())));
}

QList<int> TitleTutorial::parse_chapters(const QString& digits) {
  QList<int> out;
  for (int n = 1; n <= CHAPTERS; ++n)
    if (digits.contains(QChar(u'0' + n))) out << n;
  return out;
}

QVariantMap TitleTutorial::chapter(int number) {
  static const QStringList titles = {QStringLiteral("Take the Reins"), QStringLiteral("Call the Bluff"),
                                     QStringLiteral("Shields Up, Towers Down")};
  static const QStringList levels = {QStringLiteral("Basics"), QStringLiteral("Advanced"), QStringLiteral("Expert")};
  if (number < 1 || number > CHAPTERS) return {};
  return {{QStringLiteral("chapter"), number},
          {QStringLiteral("title"), titles[number - 1]},
          {QStringLiteral("level"), levels[number - 1]}};
}

QString TitleTutorial::chapter_title(int number) { return Rec::text(chapter(number), QStringLiteral("title")); }

QString TitleTutorial::chapter_level(int number) { return Rec::text(chapter(number), QStringLiteral("level")); }
