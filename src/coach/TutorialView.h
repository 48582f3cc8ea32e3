#pragma once

#include <QString>

#include "coach/ExpectView.h"
#include "core/RecordView.h"

// The `tutorial` record of a tutorial match's state: the server's step key,
// the chapter and the action it expects next. A state without the record,
// or with something else under its key, is no tutorial match.
class TutorialView : public RecordView {
public:
  using RecordView::RecordView;

  static inline const QString KEY = QStringLiteral("tutorial");
  static inline const QString STEP = QStringLiteral("step");
  static inline const QString CHAPTER = QStringLiteral("chapter");
  static inline const QString EXPECT = QStringLiteral("expect");

  // The view of a state's record; `present` is false when there is none.
  static TutorialView of_state(const QVariantMap& state, bool* present = nullptr) {
    const QVariant value = state.value(KEY);
    if (present) *present = Rec::is_map(value);
    return TutorialView(value);
  }

  // The expectation is a record or nothing.
  bool has_expect() const { return Rec::is_map(raw(EXPECT)); }
  ExpectView expect() const { return ExpectView(raw(EXPECT)); }
};
