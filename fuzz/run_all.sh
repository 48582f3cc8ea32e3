#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, AddressSanitizer and UBSan) into
# build-fuzz/ and runs every fuzzer for a short while on its seeds: a check
# that each still builds, starts and survives its corpus, not a long hunt.
#   fuzz/run_all.sh              # each fuzzer for 10 s
#   DH_FUZZ_SECONDS=60 fuzz/run_all.sh
# Installs what is missing first (deps/apt-packages.txt, deps/fuzz-packages.txt).
# New inputs a run finds go to build-fuzz/fuzz/work/<name>/, crashes to
# build-fuzz/fuzz/crashes/; the seed folders in the tree are only read.
set -euo pipefail
source "$(dirname "$0")/../tools/bootstrap.sh"
SECONDS_EACH="${DH_FUZZ_SECONDS:-10}"

# The seeds of each fuzzer, folders relative to the tree (none: it starts empty).
# Every fuzzer the build makes must be listed, so a new one is not left out.
declare -A SEEDS=(
  [fuzz_settings_file]=""
  [fuzz_socketio_frame]="fuzz/net/corpus"
  [fuzz_game_client_snapshot]="fuzz/net/corpus_snapshot data/fixtures"
  [fuzz_news]="fuzz/news/corpus"
  [fuzz_state]="data/fixtures"
  [fuzz_invite]="fuzz/online/corpus_invite"
  [fuzz_http_answer]="fuzz/net/corpus_http"
)
# Options of a fuzzer beyond the common ones.
declare -A OPTIONS=(
  # The offline store logs a bad fixture on nearly every run: its standard
  # error is closed, so the run's log holds libFuzzer's lines alone.
  [fuzz_state]="-close_fd_mask=2"
)

install_packages
install_packages "$ROOT/deps/fuzz-packages.txt"
DH_PRESET=fuzz build

out="$ROOT/build-fuzz/fuzz"
mapfile -t built < <(find "$out" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x -printf '%f\n' | sort)
if [ "${#built[@]}" -eq 0 ]; then
  echo "No fuzzer was built in $out" >&2
  exit 1
fi
for name in "${built[@]}"; do
  if [ -z "${SEEDS[$name]+listed}" ]; then
    echo "$name has no entry in SEEDS of fuzz/run_all.sh" >&2
    exit 1
  fi
done
for name in "${!SEEDS[@]}"; do
  [ -x "$out/$name" ] || { echo "$name is listed but was not built" >&2; exit 1; }
done

mkdir -p "$out/crashes"
for name in "${built[@]}"; do
  work="$out/work/$name"
  mkdir -p "$work"
  seeds=()
  for dir in ${SEEDS[$name]}; do seeds+=("$ROOT/$dir"); done
  echo "== $name: ${SECONDS_EACH} s on ${SEEDS[$name]:-an empty corpus}"
  log="$out/work/$name.log"
  # The first folder takes what the run finds; the seed folders are only read.
  # shellcheck disable=SC2086 # the options are words of their own
  if ! "$out/$name" -max_total_time="$SECONDS_EACH" -print_final_stats=1 ${OPTIONS[$name]:-} \
    -artifact_prefix="$out/crashes/$name-" "$work" "${seeds[@]}" >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "$name failed; the input is under $out/crashes/, the whole output in $log" >&2
    exit 1
  fi
  grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || tail -n 3 "$log"
done
