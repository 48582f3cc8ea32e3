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

std::optional<TitleTutorial::Chapter> TitleTutorial::chapter(int number) {
  static const QStringList titles = {QStringLiteral("Take the Reins"), QStringLiteral("Call the Bluff"),
                                     QStringLiteral("Shields Up, Towers Down")};
  static const QStringList levels = {QStringLiteral("Basics"), QStringLiteral("Advanced"), QStringLiteral("Expert")};
  if (number < 1 || number > CHAPTERS) return std::nullopt;
  return Chapter{number, titles[number - 1], levels[number - 1]};
}

QString TitleTutorial::chapter_title(int number) {
  const std::optional<Chapter> c = chapter(number);
  return c ? c->title : QString();
}

QString TitleTutorial::chapter_level(int number) {
  const std::optional<Chapter> c = chapter(number);
  return c ? c->level : QString();
}
