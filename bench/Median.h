// The middle of a run of timings; with an even count, the mean of the two
// middle values. Benchmarks report medians so a few slow outliers (a page
// fault, a scheduler hiccup) do not move the figure.
#pragma once

#include <algorithm>
#include <vector>

inline double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return (v[(n - 1) / 2] + v[n / 2]) / 2.0;
}
