#!/usr/bin/env bash
# Plants small faults in lines added since a commit, one at a time, and runs the tests that
# should notice each: the tests of the fault's folder (its ctest label) and the journeys that
# use that folder. A fault that no test notices (a "survivor") marks a behaviour no test sees.
#
# Usage (from the project's root, with a clean work tree and a configured build/):
#   bash scripts/mutate.sh [BASE] [COUNT] [SEED] [PATH...]
#     BASE   commit to compare with (default: the commit of four hours ago)
#     COUNT  faults to plant (default 8)
#     SEED   random seed, to repeat a run (default: the time)
#     PATH   plant only in these files or below these folders (src/search src/print/editor ...);
#            ZUB_MUTATE_PATHS (space-separated) does the same
# Only the test programs the fault's tests need are built, not the whole tree, so a run keeps
# to a few minutes a fault and a small build folder. ZUB_MUTATE_JOURNEYS=0 leaves the journeys
# out; ZUB_MUTATE_TIMEOUT (seconds, default 240) ends a test that a fault made hang, which
# counts as noticed. The faults and their choice are those of the shared mutation tool for the same seed.
# The tree is restored after every fault, also on Ctrl-C.
set -u
root=$(git rev-parse --show-toplevel 2>/dev/null) || { echo "run it inside the project"; exit 2; }
cd "$root" || exit 2
[ -z "$(git status --porcelain --untracked-files=no)" ] \
    || { echo "commit or stash your changes first: the tool edits files and restores them from git"; exit 2; }
[ -f build/build.ninja ] || { echo "configure first: cmake --preset default"; exit 2; }
base=${1:-$(git rev-list -1 --before='4 hours ago' HEAD)}
count=${2:-8}
seed=${3:-$(date +%s)}
shift $(($# < 3 ? $# : 3))
paths=("$@")
[ ${#paths[@]} -eq 0 ] && [ -n "${ZUB_MUTATE_PATHS:-}" ] && read -r -a paths <<<"$ZUB_MUTATE_PATHS"
journeys=${ZUB_MUTATE_JOURNEYS:-1}
jobs=${ZUB_MUTATE_JOBS:-$(nproc)}
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 QT_QPA_PLATFORM=offscreen

labels=$(cd build && ctest --print-labels 2>/dev/null | sed -n 's/^  //p')
plan=$(mktemp); diff=$(mktemp); tests=$(mktemp); json=$(mktemp)
trap 'rm -f "$plan" "$diff" "$tests" "$json"; git checkout -q -- src 2>/dev/null' EXIT INT TERM
(cd build && ctest --show-only=json-v1 2>/dev/null) >"$json"
spec=('src/*.cpp')
if [ ${#paths[@]} -gt 0 ]; then
    spec=()
    for p in "${paths[@]}"; do
        case "$p" in
            *.cpp) spec+=("$p") ;;
            *) spec+=("${p%/}/*.cpp") ;;
        esac
    done
fi
git diff -U0 "$base" -- "${spec[@]}" >"$diff"
python3 - "$seed" "$count" "$diff" >"$plan" <<'PY'
import random, re, sys
seed, count = int(sys.argv[1]), int(sys.argv[2])
cands, path, line = [], None, 0
for raw in open(sys.argv[3], encoding='utf-8', errors='replace'):
    if raw.startswith('+++ '):
        path = raw[6:].strip() if raw.startswith('+++ b/') else None
    elif raw.startswith('@@'):
        line = int(re.search(r'\+(\d+)', raw).group(1))
    elif raw.startswith('+') and path:
        text = raw[1:].rstrip('\n')
        s = text.strip()
        if s and not s.startswith(('//', '#', '*', '/*')) and 'qC' not in s and 'Q_' not in s and s not in ('{', '}', '};'):
            cands.append((path, line, text))
        line += 1
ops = [
    (r'==', '!='), (r'!=', '=='), (r'<=', '<'), (r'>=', '>'), (r'(?<![<>=!-])<(?![<=])', '<='),
    (r'(?<![<>=-])>(?![>=])', '>='), (r'&&', '||'), (r'\|\|', '&&'), (r'\btrue\b', 'false'),
    (r'\bfalse\b', 'true'), (r'(?<![\w.])([1-9]\d*)(?![\w.])', None),
]
rng = random.Random(seed)
rng.shuffle(cands)
done = 0
for path, line, text in cands:
    if done >= count:
        break
    options = []
    for pat, rep in ops:
        for m in re.finditer(pat, text):
            new = text[:m.start()] + (str(int(m.group(1)) + 1) if rep is None else rep) + text[m.end():]
            options.append(new)
    s = text.strip()
    if s.endswith(';') and not s.startswith(('return', 'break', 'continue', 'case', 'default')) and '{' not in s and '}' not in s and not re.match(r'^(const |auto |[\w:<>,]+[ *&]+\w+ *[=({])', s):
        options.append(re.match(r'\s*', text).group(0) + ';')
    if options:
        print(f"{path}\t{line}\t{rng.choice(options)}")
        done += 1
PY
[ -s "$plan" ] || { echo "no line of ${spec[*]} added since $base to plant a fault in"; exit 0; }

# The tests of a fault in FILE: "TARGETS<tab>REGEX", the test programs to build and the
# ctest names to run: the folder's label, and the journeys whose sources include a header
# of the folder (or of its widgets).
select_tests() {
    local file=$1 label=$2
    python3 - "$file" "$label" "$journeys" "$json" <<'PY'
import json, os, re, sys
file, label, journeys = sys.argv[1], sys.argv[2], sys.argv[3] == '1'
folder = file.split('/')[1]
data = json.load(open(sys.argv[4], encoding='utf-8'))
users = set()
if journeys:
    pattern = re.compile(r'#include\s+"' + re.escape(folder) + r'/')
    texts = {}
    for name in sorted(os.listdir('tests/journeys')):
        if name.endswith(('.cpp', '.h')):
            texts[name] = open(os.path.join('tests/journeys', name), encoding='utf-8', errors='replace').read()
    # a journey uses the folder through its own includes or through the
    # journeys' shared headers that include it
    headers = [n for n, t in texts.items() if n.endswith('.h') and pattern.search(t)]
    for name, text in texts.items():
        if pattern.search(text) or any('#include "' + h + '"' in text for h in headers):
            users.update(re.findall(r'^TEST(?:_F|_P)?\((\w+),', text, re.M))
targets, names = set(), []
for test in data.get('tests', []):
    props = {p['name']: p['value'] for p in test.get('properties', [])}
    tags = props.get('LABELS', [])
    suite = test['name'].split('.')[0].split('/')[-1]
    if label in tags or ('journeys' in tags and suite in users):
        names.append(test['name'])
        command = test.get('command') or []
        if command:
            targets.add(os.path.basename(command[0]))
print(' '.join(sorted(targets)) + '\t' + '|'.join('^' + re.escape(n) + '$' for n in names))
PY
}

echo "seed $seed; faults in the lines added since $(git log -1 --format=%h "$base")${paths:+ below ${paths[*]}}"
caught=0; survived=0; broken=0
while IFS=$'\t' read -r file line new; do
    folder=$(echo "$file" | cut -d/ -f2); sub=$(echo "$file" | cut -d/ -f3)
    label=$folder; echo "$labels" | grep -qx "${folder}_${sub}" && label="${folder}_${sub}"
    select_tests "$file" "$label" >"$tests"
    IFS=$'\t' read -r targets regex <"$tests"
    python3 - "$file" "$line" "$new" <<'PY'
import sys
path, line, new = sys.argv[1], int(sys.argv[2]), sys.argv[3]
rows = open(path, encoding='utf-8').read().split('\n')
rows[line - 1] = new
open(path, 'w', encoding='utf-8').write('\n'.join(rows))
PY
    what="$file:$line: $(echo "$new" | sed 's/^ *//' | cut -c1-90)"
    # shellcheck disable=SC2086
    if [ -z "$targets" ]; then
        survived=$((survived + 1)); echo "  SURVIVED         $what   [no tests for $label]"
    elif ! ninja -C build -j"$jobs" $targets >/dev/null 2>&1; then
        broken=$((broken + 1)); echo "  (does not build) $what"
    elif (cd build && ctest -R "$regex" -j"$jobs" --timeout "${ZUB_MUTATE_TIMEOUT:-240}" --no-tests=error --stop-on-failure >/dev/null 2>&1); then
        survived=$((survived + 1)); echo "  SURVIVED         $what   [tests: $label$([ "$journeys" = 1 ] && echo " + journeys")]"
    else
        caught=$((caught + 1)); echo "  caught           $what"
    fi
    git checkout -q -- "$file"
done <"$plan"
total=$((caught + survived))
msg="caught $caught of $total planted faults"
[ "$broken" -gt 0 ] && msg="$msg ($broken more did not build)"
echo "$msg"
[ "$survived" -eq 0 ] || echo "For each survivor: a test that fails on it, or a line in your note on why it cannot be seen."
