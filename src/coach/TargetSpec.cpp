#include "coach/TargetSpec.h"

#include "coach/TutorialCopy.h"

namespace {

using T = TutorialCopy;

// The card type of a token: from the first colon to the second (or the end).
QString token_type(const QString& spec) {
  const qsizetype first = spec.indexOf(QLatin1Char(':'));
  if (first < 0) return {};
  const qsizetype second = spec.indexOf(QLatin1Char(':'), first + 1);
  return second < 0 ? spec.mid(first + 1) : spec.mid(first + 1, second - first - 1);
}

}  // namespace

TargetSpec TargetSpec::parse(const QString& spec) {
  TargetSpec out;
  out._text = spec;
  if (spec == T::OWN_CARDS) {
    out._form = Form::OWN_CARDS;
    return out;
  }
  const std::pair<const QString&, Form> tokens[] = {{T::CELL_OF, Form::CELL_OF},
                                                    {T::ROW_OF, Form::ROW_OF},
                                                    {T::UNIT_OF, Form::UNIT_OF},
                                                    {T::TARGET_OF, Form::TARGET_OF}};
  for (const auto& [prefix, form] : tokens) {
    if (spec.startsWith(prefix)) {
      out._form = form;
      out._card_type = token_type(spec);
      return out;
    }
  }
  out._parts = spec.split(UNION, Qt::SkipEmptyParts);
  return out;
}

bool TargetSpec::is_board_cell(const QString& spec) {
  return spec.startsWith(T::CELLS) || spec.startsWith(T::CELL_OF) || spec == T::OWN_CARDS;
}

bool TargetSpec::matches(QStringView pattern, QStringView name) {
  // Greedy matching with one point to come back to: the last "*" seen and
  // where in the name it began to match.
  qsizetype p = 0, n = 0, star = -1, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || (pattern[p] != u'*' && pattern[p] == name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      resume = n;
    } else if (star >= 0) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}
