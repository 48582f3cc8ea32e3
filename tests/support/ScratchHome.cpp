// Linked into every test, benchmark and fuzzer (the dh_scratch_home object
// library): a program started by hand, outside CTest, gets what CTest gives
// each test, so it never writes logs, settings or session files into the
// developer's own data folder (the log keeps only its ten newest files, so a
// stray run there deletes the developer's logs).
//
// Before any other static initialiser runs, and only when DH_TEST_HOME is not
// set (CTest sets it, with its own folders under build/test-home/):
//   - QT_QPA_PLATFORM defaults to offscreen;
//   - a fresh folder $TMPDIR/duneholme-<program>-XXXXXX becomes DH_TEST_HOME,
//     with XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_STATE_HOME and
//     XDG_RUNTIME_DIR inside it (every per-user folder Qt looks up on Linux);
//   - DH_SOURCE_DIR and DH_BINARY_DIR default to this build's trees;
// and the folder is removed when the program exits normally.
//
// No Qt here: it runs before any Qt object exists, in programs of every layer.
#include <errno.h>   // program_invocation_short_name
#include <stdlib.h>  // mkdtemp, setenv
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace {

std::string& scratch_root() {
  static std::string root;
  return root;
}

void set_default(const char* name, const std::string& value) { setenv(name, value.c_str(), 0); }

void remove_scratch() {
  std::error_code ignored;
  if (!scratch_root().empty()) std::filesystem::remove_all(scratch_root(), ignored);
}

[[gnu::constructor(101)]] void make_scratch_home() {
  set_default("DH_SOURCE_DIR", DH_DEFAULT_SOURCE_DIR);
  set_default("DH_BINARY_DIR", DH_DEFAULT_BINARY_DIR);
  if (std::getenv("DH_TEST_HOME")) return;
  set_default("QT_QPA_PLATFORM", "offscreen");

  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp && *tmp ? tmp : "/tmp") + "/duneholme-" + program_invocation_short_name + "-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    // Running on would write into the real data folder: refuse instead.
    std::fprintf(stderr, "%s: cannot make a scratch folder under %s (%s); set DH_TEST_HOME to a folder to use\n",
                 program_invocation_short_name, tmp && *tmp ? tmp : "/tmp", std::strerror(errno));
    std::_Exit(2);
  }
  scratch_root() = pattern;
  std::atexit(remove_scratch);  // registered first, so it runs after every static destructor

  const std::string& home = scratch_root();
  setenv("DH_TEST_HOME", home.c_str(), 1);
  const std::pair<const char*, const char*> folders[] = {{"XDG_DATA_HOME", "/data"},
                                                         {"XDG_CONFIG_HOME", "/config"},
                                                         {"XDG_CACHE_HOME", "/cache"},
                                                         {"XDG_STATE_HOME", "/state"},
                                                         {"XDG_RUNTIME_DIR", "/runtime"}};
  for (const auto& [name, sub] : folders) {
    const std::string path = home + sub;
    mkdir(path.c_str(), 0700);
    setenv(name, path.c_str(), 1);
  }
}

}  // namespace
