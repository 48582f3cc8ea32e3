#include "shell/title/TitleTutorial.h"

#include "coach/TutorialCopy.h"

QVariantMap TitleTutorial::chapter(int number) {
  const QVariantMap row = TutorialCopy::tutorial_chapter(number);
  if (row.isEmpty()) return {};
  return {{TutorialCopy::K_CHAPTER, number},
          {TutorialCopy::K_TITLE, row.value(TutorialCopy::K_TITLE)},
          {TutorialCopy::K_LEVEL, row.value(TutorialCopy::K_LEVEL)}};
}

QString TitleTutorial::chapter_title(int number) { return TutorialCopy::chapter_title(number); }

QString TitleTutorial::chapter_level(int number) { return TutorialCopy::chapter_level(number); }
