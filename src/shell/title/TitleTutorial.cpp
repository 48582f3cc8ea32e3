/*
 * Looks up a chapter's title and level in the lesson tables; only the combined look-up checks the
 * number, which counts from 1.
 */
#include "shell/title/TitleTutorial.h"

#include "coach/TutorialCopy.h"

std::optional<TitleTutorial::Chapter> TitleTutorial::chapter(int number) {
  if (number < 1 || number > CHAPTERS) return std::nullopt;
  return Chapter{number, TutorialCopy::chapter_title(number), TutorialCopy::chapter_level(number)};
}

QString TitleTutorial::chapter_title(int number) { return TutorialCopy::chapter_title(number); }

QString TitleTutorial::chapter_level(int number) { return TutorialCopy::chapter_level(number); }
