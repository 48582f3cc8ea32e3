#pragma once

#include "core/log/LogOutput.h"

// One readable line per record: warnings and errors to standard error, the
// rest to standard output.
//   01:02:03 WARN  app  Setting audio/volume is invalid; using the default event=settings_bad_value section=audio
class ConsoleOutput final : public LogOutput {
public:
  explicit ConsoleOutput(int minimum) : _minimum(minimum) {}

  int minimum() const { return _minimum; }
  void write(const LogRecord& record) override;
  static QString format(const LogRecord& record);

private:
  int _minimum;
};
