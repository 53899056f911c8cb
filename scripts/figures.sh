#!/usr/bin/env bash
# Makes the README's table of figures again, from one run of every bench program on one core:
# each program runs pinned to that core (taskset), one after the other, each figure the median
# of its repetitions. Every paint is read against its own floor, a memset of the same pixels
# between one paint and the next (bench/BenchSupport.h), and against the program's MemsetFloor
# benchmark of the same run, so a ratio never mixes two runs. Prints a Markdown table headed by
# the date, the machine and the commit.
#   bash scripts/figures.sh [BUILD] [CORE] [REPETITIONS]
# BUILD defaults to build (configured with TK_BUILD_TESTS, RelWithDebInfo); CORE to 2. The
# start-up rows need Xvfb (bench/first_frame.sh); without it they are left out.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build}
core=${2:-2}
reps=${3:-5}
[ "$reps" -ge 2 ] || reps=2 # a median needs repetitions
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One bench program: name, median real time and unit, label, and for a paint the median of the
# floors taken between its paints (seconds) and of its ratios to them, per benchmark.
run() {
  taskset -c "$core" "$build/bench/$1" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null |
    awk -F, -v program="$1" '
      NR == 1 { for (i = 1; i <= NF; ++i) { if ($i == "\"floor\"") fc = i; if ($i == "\"x_floor\"") xc = i } next }
      $1 ~ /_median"$/ {
      name = $1; gsub(/"|_median$/, "", name); sub(/_median$/, "", name); sub(/\/manual_time$/, "", name)
      label = $8; gsub(/"/, "", label)
      print program "\t" name "\t" $3 "\t" $5 "\t" label "\t" (fc ? $fc : "") "\t" (xc ? $xc : "") }'
}

# The paints first, then every other bench program of the build.
paints="platform_bench analyses_bench date_windows_bench patterns_bench"
for program in $paints; do
  [ -x "$build/bench/$program" ] || { echo "figures: $build/bench/$program is missing (build with TK_BUILD_TESTS)" >&2; exit 2; }
done
others=$(cd "$build/bench" && for p in *_bench; do case " $paints " in *" $p "*) ;; *) echo "$p" ;; esac; done)
for program in $paints $others; do run "$program" >>"$work/figures"; done

# What each benchmark is, for the reader of the table.
describe() {
  case $1 in
  FillFrameAnd1300Lines) echo "fill + frame + 1,300 lines, a new pen each" ;;
  FillAndFrameOnly) echo "fill + frame alone" ;;
  ComputeRegression) echo "Regression Analyzer arithmetic alone (no drawing)" ;;
  ComputeFrequency) echo "Frequency Analyzer arithmetic alone (no drawing)" ;;
  ComputeFrequencyChartAllDraws) echo "Frequency Chart arithmetic alone, all 1,000 draws (no drawing)" ;;
  ComputeTrendGraph600Draws) echo "trend graph arithmetic alone, 600 draws (no drawing)" ;;
  DottedGuides) echo "39 dotted guide rows, 15 to 585 pixels long" ;;
  TextLine) echo "one line of 40 characters" ;;
  TextLineInTwoBands) echo "the same line in two calls, each clipped to 8 of its 16 rows" ;;
  TextLabels) echo "eight short labels and figures" ;;
  PaintFrequencyAnalyzer) echo "Frequency Analyzer paint" ;;
  PaintRegressionAnalyzer) echo "Regression Analyzer paint" ;;
  PaintConjunctionAnalyzer) echo "Conjunction Analyzer paint" ;;
  PaintOverdueChart) echo "'OVERDUE' Chart paint" ;;
  PaintDateWindow/5) echo "date window 5 paint (Frequency Chart, select date)" ;;
  PaintDateWindow/7) echo "date window 7 paint (Enter or Change, select date)" ;;
  PaintDateWindow/8) echo "date window 8 paint (Archives, select date)" ;;
  RedrawCalendar) echo "calendar redraw (42 day boxes cleared and drawn)" ;;
  PaintFrequencyChart) echo "Frequency Chart paint" ;;
  PaintTrendGraph) echo "trend graph paint (600 draws)" ;;
  PaintDataEntry) echo "data entry paint" ;;
  PaintPatterns) echo "Patterns paint (1,300 marks, 260 ticks)" ;;
  PaintSkipTable) echo "Skipping Habit Table paint" ;;
  RedrawSkipTableAllDraws) echo "Skipping Habit Table redraw over all draws" ;;
  PaintRandomWindow) echo "Random Numbers Generator paint" ;;
  DrawDateOfEveryDraw) echo "dates of all 1,001 draw indexes" ;;
  TallySkipsAllDraws) echo "skip tally over all draws" ;;
  BM_StartupLoad30000StoredDraws) echo "loading 30,000 stored draws (checksums and digest checked)" ;;
  BM_SaveOneDraw) echo "one durable save, 30,000-draw store" ;;
  BM_SaveOneDrawSmallStore) echo "one durable save, one-draw store" ;;
  BM_SaveOneDrawLoggedStore) echo "one durable save, 30,000 draws and 1,000 logged changes" ;;
  BM_CheckWholeStore/0) echo "checking the whole store, 30,000 stored draws" ;;
  BM_CheckWholeStore/1) echo "checking the whole store, 30,000 stored draws and 1,000 logged changes" ;;
  BM_Import31767DrawsFromASiteFile) echo "reading and checking 31,767 draws as a results site writes them" ;;
  BM_Import31767DrawsByNumber) echo "reading and checking 31,767 draws by number" ;;
  BM_Import31767DrawsByDate) echo "reading and checking 31,767 draws by date" ;;
  WholeReport/*) echo "\`report\` over ${1#*/} fair draws, 20,000 simulated fair histories" ;;
  ReportWithAReference/*) echo "\`report\` over ${1#*/} fair draws, a simulated reference handed in" ;;
  ShowEveryCommand) echo "\`show\` over 30,000 draws, all 14 commands in a row" ;;
  *) echo "$1" ;;
  esac
}

machine=$(lscpu | awk -F: '/^Model name/ { gsub(/^ +/, "", $2); print $2; exit }')
echo "Made by \`bash scripts/figures.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC'), $machine ($(nproc) cores)," \
  "Linux $(uname -r), commit $(git -C "$repo" rev-parse --short HEAD 2>/dev/null || echo unknown), every program" \
  "pinned to core $core, median of $reps repetitions; load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)."
echo
echo "A paint's floor is a memset of the same pixels between one paint and the next, timed apart from it; its"
echo "ratio is the sum of the paints' times over that of the floors, taken turn about. The last ratio reads the"
echo "same figure against the program's own \`MemsetFloor\` benchmark, run at another moment of the same run."
echo
echo "| what | figure | floor | floor ratio | against \`MemsetFloor\` | bench program |"
echo "|---|---|---|---|---|---|"
awk -F'\t' '
  function us(t, unit) { return unit == "ns" ? t / 1000 : unit == "ms" ? t * 1000 : unit == "s" ? t * 1e6 : t }
  function shown(t) { return t >= 1000 ? sprintf("%.2f ms", t / 1000) : sprintf("%.1f µs", t) }
  { program[NR] = $1; name[NR] = $2; time[NR] = us($3, $4); label[NR] = $5; own[NR] = $6 * 1e6; ownRatio[NR] = $7
    if ($2 == "MemsetFloor") floor[$1] = us($3, $4) }
  END {
    for (i = 1; i <= NR; ++i) {
      if (name[i] == "MemsetFloor") continue
      what = name[i]; if (label[i] != "") what = what " " label[i]
      paint = name[i] ~ /^(Paint|Redraw|FillFrame|FillAnd)/
      against = paint && floor[program[i]] > 0 ? sprintf("%.2fx", time[i] / floor[program[i]]) : ""
      if (ownRatio[i] != "")
        printf "%s;%s;%s;%.2fx;%s;%s\n", name[i], shown(time[i]), shown(own[i]), ownRatio[i], against, program[i]
      else if (against != "")
        printf "%s;%s;%s;%s;%s;%s\n", name[i], shown(time[i]), shown(floor[program[i]]), against, against, program[i]
      else
        printf "%s;%s;;;;%s\n", what, shown(time[i]), program[i]
    }
  }' "$work/figures" | while IFS=';' read -r name figure floor ratio against program; do
  case $name in ShowCommand/*) what="\`show ${name#* }\` over 30,000 draws" ;; *) what=$(describe "${name%/real_time}") ;; esac
  echo "| $what | $figure | $floor | $ratio | $against | \`build/bench/$program\` |"
done

# Start to first frame, beside the same-widget Qt window, whole processes under Xvfb.
if command -v Xvfb >/dev/null && [ -x "$build/bench/tarnwick-first-frame" ] && [ -x "$build/bench/tarnwick-qt-first-frame" ]; then
  bash "$repo/bench/first_frame.sh" "$build" 21 "$core" >"$work/first" 2>&1 || true
  for store in empty full logged; do
    read -r ours qt ratio < <(awk -v s="store $store:" 'index($0, s " median") == 1 {
      gsub(/,/, ""); print $5, $9, $12 }' "$work/first")
    [ -n "${ratio:-}" ] || continue
    case $store in
    empty) what="start to first frame, empty store" ;;
    full) what="start to first frame, 30,000 stored draws" ;;
    *) what="start to first frame, 30,000 stored draws and 1,000 logged changes" ;;
    esac
    printf '| %s, against a same-widget Qt window | %.1f ms / %.1f ms (Qt window) | | %.3fx of the Qt window | | `bash bench/first_frame.sh build 21 %s` |\n' \
      "$what" "$(awk -v t="$ours" 'BEGIN { print t * 1000 }')" "$(awk -v t="$qt" 'BEGIN { print t * 1000 }')" "$ratio" "$core"
  done
fi
