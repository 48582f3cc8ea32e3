#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "coach/Coach.h"
#include "coach/TutorialCopy.h"

// What the title side reads of the tutorial's progress: the saved state
// ("new", "done" or "skipped") and the finished chapters, and the chapters'
// titles and level words. The coach keeps the progress (its statics are the
// one reader and writer of both settings) and the lesson tables hold the
// chapters; this only gives the title their names.
class TitleTutorial {
public:
  TitleTutorial() = delete;

  static inline const QString& KEY = Coach::TUTORIAL_KEY;
  static inline const QString& CHAPTERS_KEY = Coach::CHAPTERS_KEY;
  static inline const QString& TUTORIAL_NEW = Coach::TUTORIAL_NEW;
  static inline const QString& TUTORIAL_DONE = Coach::TUTORIAL_DONE;
  static inline const QString& TUTORIAL_SKIPPED = Coach::TUTORIAL_SKIPPED;
  static constexpr int CHAPTERS = TutorialCopy::CHAPTER_COUNT;

  // The saved state; "new" without a store or a text value.
  static QString state() { return Coach::tutorial_state(); }
  static bool is_settled(const QString& state) { return Coach::is_settled(state); }
  static bool settled() { return Coach::tutorial_settled(); }
  // The finished chapters: each digit 1..CHAPTERS of the saved text once, ascending.
  static QList<int> chapters_done() { return Coach::chapters_done(); }
  static QList<int> parse_chapters(const QString& digits) { return Coach::parse_chapters(digits); }
  struct Chapter {
    int number = 0;
    QString title;
    QString level;
  };
  // No value for a chapter outside the table.
  static std::optional<Chapter> chapter(int number);
  static QString chapter_title(int number);
  static QString chapter_level(int number);
};
