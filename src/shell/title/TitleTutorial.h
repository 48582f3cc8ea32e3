#pragma once

#include <QList>
#include <QString>

#include <optional>

// What the title side reads of the tutorial's progress: the saved state
// ("new", "done" or "skipped") and the finished chapters, both from the
// settings store, and the chapters' titles and level words. The tutorial
// itself writes these settings; the title only reads them.
class TitleTutorial {
public:
  TitleTutorial() = delete;

  static inline const QString KEY = QStringLiteral("tutorial");
  static inline const QString CHAPTERS_KEY = QStringLiteral("tutorial_chapters");
  static inline const QString TUTORIAL_NEW = QStringLiteral("new");
  static inline const QString TUTORIAL_DONE = QStringLiteral("done");
  static inline const QString TUTORIAL_SKIPPED = QStringLiteral("skipped");
  static constexpr int CHAPTERS = 3;

  // The saved state; "new" without a store or a text value.
  static QString state();
  static bool is_settled(const QString& state);
  static bool settled() { return is_settled(state()); }
  // The finished chapters: each digit 1..CHAPTERS of the saved text once, ascending.
  static QList<int> chapters_done();
  static QList<int> parse_chapters(const QString& digits);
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
