#pragma once

#include <QtGlobal>

// Running counts of the layout work done since the program started: how often
// a control's minimum size was worked out (not answered from what a container
// kept) and how often a container placed its children. They only ever grow;
// read them before and after something to see what it cost, in steps rather
// than in time (benchmarks and tests that check how work grows with size).
class LayoutStats {
public:
  static quint64 minimum_measures() { return _measures; }
  static quint64 sort_passes() { return _sorts; }

  static void count_measure() { ++_measures; }
  static void count_sort() { ++_sorts; }

private:
  static inline quint64 _measures = 0;
  static inline quint64 _sorts = 0;
};
