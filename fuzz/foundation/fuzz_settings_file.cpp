// Feeds arbitrary bytes to ConfigFile and to the settings store's loader.
//   build-fuzz/fuzz/fuzz_settings_file -max_total_time=60
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

#include "core/ConfigFile.h"
#include "core/LaunchArgs.h"
#include "core/log/Log.h"
#include "foundation/settings/SettingsStore.h"

namespace {

// Built once, on the first input, and shared by every later one; the scratch folder goes when its
// destructor runs at exit.
struct Harness {
  QTemporaryDir home;
  QString path;
  QCoreApplication* app = nullptr;
  SettingsStore* store = nullptr;

  Harness() {
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    // QCoreApplication keeps references to argc and argv, so both must outlive this constructor;
    // hence the statics.
    static int argc = 1;
    static char name[] = "fuzz_settings_file";
    static char* argv[] = {name, nullptr};
    app = new QCoreApplication(argc, argv);
    LaunchArgs::set_command_line_for_tests({"fuzz", "--log-file=off", "--log-level=error"});
    Log::setup();
    store = new SettingsStore(app);
    path = home.path() + "/fuzz.cfg";
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness h;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

  ConfigFile f;
  if (f.parse(bytes) == ConfigFile::OK) {
    // Whatever parses must write out and read back to the same text.
    const QByteArray text = f.to_text();
    ConfigFile again;
    // The second text is compared with the first, not with the input bytes, so parsing may drop or
    // reorder formatting as long as one round settles it.
    if (again.parse(text) != ConfigFile::OK || again.to_text() != text) std::abort();
  }

  QFile out(h.path);
  // Truncating keeps the tail of a longer earlier input out of this one.
  if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    out.write(bytes);
    out.close();
  }
  h.store->open(h.path, true);
  // Holds for refused bytes too: whatever the file said, each setting's value must be one
  // normalize accepts.
  for (const SettingsStore::Entry& e : SettingsStore::TABLE()) {
    QVariant v;
    if (!SettingsStore::normalize(e.key, h.store->get_value(e.key), &v)) std::abort();
  }
  return 0;
}
