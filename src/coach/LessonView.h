#pragma once

#include <QStringList>
#include <QVariantList>

#include "coach/TutorialCopy.h"
#include "core/RecordView.h"

// A lesson record of TutorialCopy (shared, or merged with its phone
// override): its heading, points, prompts, the paths it points at and its
// phone extras.
// A field of the wrong type reads as empty.
class LessonView : public RecordView {
public:
  using RecordView::RecordView;

  QString title() const { return text(TutorialCopy::F_TITLE); }
  QStringList body() const { return texts(TutorialCopy::F_BODY); }
  QString prompt() const { return text(TutorialCopy::F_PROMPT); }
  QString prompt_armed() const { return text(TutorialCopy::F_PROMPT_ARMED); }
  bool has_prompt_armed() const { return has(TutorialCopy::F_PROMPT_ARMED); }
  QString ribbon() const { return text(TutorialCopy::F_RIBBON); }
  QString more() const { return text(TutorialCopy::F_MORE); }
  QStringList targets() const { return texts(TutorialCopy::F_TARGETS); }
  QStringList keep_clear() const { return texts(TutorialCopy::F_KEEP_CLEAR); }
  QVariantList sub_steps() const { return list(TutorialCopy::F_SUB_STEPS); }

  // The texts of a list field; entries that are not text are left out.
  QStringList texts(const QString& key) const {
    QStringList out;
    for (const QVariant& v : list(key))
      if (Rec::is_text(v)) out << v.toString();
    return out;
  }
};
