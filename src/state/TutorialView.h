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

  // How many chapters the tutorial has.
  static constexpr int CHAPTERS = 3;

  // The server's step key; empty when missing or not text.
  QString step() const { return Rec::is_text(raw(STEP)) ? raw(STEP).toString() : QString(); }
  bool has_step_text() const { return Rec::is_text(raw(STEP)); }

  // The chapter being played: any number cut toward zero (3.7 is chapter 3),
  // kept from 1 to CHAPTERS; 0, no chapter, when missing, out of range or not
  // a number (the text "2").
  int chapter() const {
    const QVariant value = raw(CHAPTER);
    if (!Rec::is_number(value)) return 0;
    const double number = Rec::real(value);
    if (!(number >= 1.0 && number < CHAPTERS + 1.0)) return 0;
    return static_cast<int>(number);
  }

  // The expectation is a record or nothing.
  bool has_expect() const { return Rec::is_map(raw(EXPECT)); }
  ExpectView expect() const { return ExpectView(raw(EXPECT)); }
};
