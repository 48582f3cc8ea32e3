#pragma once

#include "state/MatchKeys.h"
#include "state/MatchRecordView.h"

// The tutorial record of a tutorial match (`tutorial`).
class TutorialView : public MatchRecordView {
public:
  using MatchRecordView::MatchRecordView;

  // The chapter being played: a whole number (a whole-valued real counts);
  // 0, no chapter, when missing or anything else (3.7, "2").
  qint64 chapter() const { return whole(MatchKeys::CHAPTER); }
};
