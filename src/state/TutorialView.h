#pragma once

#include <QString>

#include "state/ExpectView.h"
#include "state/MatchKeys.h"
#include "state/MatchRecordView.h"

// The `tutorial` record of a tutorial match's state: the server's step key,
// the chapter and the action it expects next. A state without the record,
// or with something else under its key, is no tutorial match.
class TutorialView : public MatchRecordView {
public:
  using MatchRecordView::MatchRecordView;

  static inline const QString KEY = MatchKeys::TUTORIAL;
  static inline const QString STEP = MatchKeys::STEP;
  static inline const QString CHAPTER = MatchKeys::CHAPTER;
  static inline const QString EXPECT = QStringLiteral("expect");

  // The view of a state's record; `present` is false when there is none.
  static TutorialView of_state(const QVariantMap& state, bool* present = nullptr) {
    const QVariant value = state.value(KEY);
    if (present) *present = Rec::is_map(value);
    return TutorialView(value);
  }

  // The chapter being played: a whole number (a whole-valued real counts);
  // 0, no chapter, when missing or anything else (3.7, "2").
  qint64 chapter() const { return whole(CHAPTER); }

  // The expectation is a record or nothing.
  bool has_expect() const { return Rec::is_map(raw(EXPECT)); }
  ExpectView expect() const { return ExpectView(raw(EXPECT)); }
};
