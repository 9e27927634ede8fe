#!/usr/bin/env bash
# Plants small faults in lines added since a commit, one at a time, and runs the tests that
# can notice each: the tests of the fault's folder, those of every folder whose libraries link
# the fault's library (directly or through others, as the build's target graph says), and the
# journeys that use any of those folders. A fault that no test notices (a "survivor") marks a
# behaviour no test sees.
#
# Usage (from the project's root, with a clean work tree and a configured build/):
#   bash scripts/mutate.sh [BASE] [COUNT] [SEED] [PATH...]
#     BASE   commit to compare with (default: the commit of four hours ago)
#     COUNT  faults to plant (default 8)
#     SEED   random seed, to repeat a run (default: the time)
#     PATH   plant only in these files or below these folders (src/search src/print/editor ...);
#            ZUB_MUTATE_PATHS (space-separated) does the same
# Only the test programs that link the fault's library are built, not the whole tree, and the
# nearest tests run first (a fault's own folder, the folders above it, the journeys), stopping
# at the first that notices, so a run keeps to a few minutes a fault and a small build folder. ZUB_MUTATE_JOURNEYS=0 leaves the journeys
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

plan=$(mktemp); diff=$(mktemp); tests=$(mktemp); json=$(mktemp); graph=$(mktemp)
trap 'rm -f "$plan" "$diff" "$tests" "$json" "$graph"; git checkout -q -- src 2>/dev/null' EXIT
trap 'exit 130' INT TERM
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

# The build's target graph (CMake's file API: every target's sources, its folder and the
# targets it links or needs built first), read once: the tests of a fault in FILE are those
# of the programs that link FILE's library, directly or through others, in three steps that
# stop at the first test that notices: the tests of the fault's folder, then those of every
# folder whose libraries link the fault's library, then the journeys that use any of those
# folders (through their own includes, the journeys' shared headers or their labels).
graph_dump() {
    local query=build/.cmake/api/v1/query/codemodel-v2
    mkdir -p "$(dirname "$query")" && touch "$query"
    cmake -S . -B build >/dev/null 2>&1 || { echo "cmake could not configure build/"; return 1; }
    python3 - build/.cmake/api/v1/reply "$graph" <<'PY'
import glob, json, os, sys
reply, out = sys.argv[1], sys.argv[2]
index = max(glob.glob(os.path.join(reply, 'index-*.json')))
model = json.load(open(os.path.join(reply, [o['jsonFile'] for o in json.load(open(index))['objects']
                                             if o['kind'] == 'codemodel'][0])))
config = model['configurations'][0]
names = {t['id']: t['name'] for t in config['targets']}
targets, files = {}, {}
for entry in config['targets']:
    data = json.load(open(os.path.join(reply, entry['jsonFile'])))
    source = data['paths']['source']
    parts = source.split('/')
    targets[data['name']] = {
        'kind': parts[0],
        'folder': parts[1] if len(parts) > 1 else '',
        'type': data['type'],
        'file': os.path.basename(data['artifacts'][0]['path']) if data.get('artifacts') else '',
        'deps': sorted({names[d['id']] for d in data.get('dependencies', [])}),
    }
    for s in data.get('sources', []):
        if s['path'].startswith('src/'):
            files.setdefault(s['path'], []).append(data['name'])
json.dump({'targets': targets, 'files': files}, open(out, 'w'))
PY
}

# The steps for a fault in FILE, one line each: "STEP|TARGETS|FOLDERS", the test
# programs to build and the folders whose journeys run (journeys step only).
select_steps() {
    python3 - "$1" "$journeys" "$graph" <<'PY'
import json, sys
file, journeys = sys.argv[1], sys.argv[2] == '1'
graph = json.load(open(sys.argv[3]))
targets = graph['targets']
users = {}
for name, t in targets.items():
    for dep in t['deps']:
        users.setdefault(dep, set()).add(name)
# every target that links (or needs) the fault's library, directly or through others
reach, todo = set(), list(graph['files'].get(file, []))
while todo:
    name = todo.pop()
    if name not in reach:
        reach.add(name)
        todo.extend(users.get(name, ()))
folder = file.split('/')[1]
folders = {targets[n]['folder'] for n in reach if targets[n]['kind'] == 'src'}
tests = sorted(n for n in reach if targets[n]['kind'] == 'tests' and targets[n]['type'] == 'EXECUTABLE')
own = [n for n in tests if targets[n]['folder'] == folder]
above = [n for n in tests if targets[n]['folder'] in folders - {folder}]
trips = [n for n in tests if targets[n]['folder'] == 'journeys']
# every journey starts the program through its composition root: a journey uses app only
# where the fault lies in app
trip_folders = folders if folder == 'app' else folders - {'app'}
print(f"{folder}|{' '.join(own)}|")
print(f"{','.join(sorted(folders - {folder})) or '-'}|{' '.join(above)}|")
if journeys:
    print(f"journeys|{' '.join(trips)}|{' '.join(sorted(trip_folders))}")
PY
}

# The ctest names of a step's programs, as one regular expression (built programs only:
# ctest lists a program's tests once it is built); for the journeys step only the suites of
# journey sources that include a header of FOLDERS, and every journey program labelled
# with one of them.
step_regex() {
    local targets=$1 folders=$2
    (cd build && ctest --show-only=json-v1 2>/dev/null) >"$json"
    python3 - "$json" "$graph" "$targets" "$folders" <<'PY'
import json, os, re, sys
data = json.load(open(sys.argv[1], encoding='utf-8'))
targets = json.load(open(sys.argv[2]))['targets']
files = {targets[n]['file'] for n in sys.argv[3].split()}
folders = set(sys.argv[4].split())
suites = set()
if folders:
    pattern = re.compile(r'#include\s+"(?:' + '|'.join(map(re.escape, sorted(folders))) + r')/')
    texts = {}
    for name in sorted(os.listdir('tests/journeys')):
        if name.endswith(('.cpp', '.h')):
            texts[name] = open(os.path.join('tests/journeys', name), encoding='utf-8', errors='replace').read()
    headers = [n for n, t in texts.items() if n.endswith('.h') and pattern.search(t)]
    for name, text in texts.items():
        if pattern.search(text) or any('#include "' + h + '"' in text for h in headers):
            suites.update(re.findall(r'^TEST(?:_F|_P)?\((\w+),', text, re.M))
names = []
for test in data.get('tests', []):
    command = test.get('command') or []
    if not command or os.path.basename(command[0]) not in files:
        continue
    props = {p['name']: p['value'] for p in test.get('properties', [])}
    suite = test['name'].split('.')[0].split('/')[-1]
    if not folders or suite in suites or folders & set(props.get('LABELS', [])):
        names.append(test['name'])
print('|'.join('^' + re.escape(n) + '$' for n in names))
PY
}

graph_dump || exit 2

echo "seed $seed; faults in the lines added since $(git log -1 --format=%h "$base")${paths:+ below ${paths[*]}}"
caught=0; survived=0; broken=0
while IFS=$'\t' read -r file line new; do
    select_steps "$file" >"$tests"
    python3 - "$file" "$line" "$new" <<'PY'
import sys
path, line, new = sys.argv[1], int(sys.argv[2]), sys.argv[3]
rows = open(path, encoding='utf-8').read().split('\n')
rows[line - 1] = new
open(path, 'w', encoding='utf-8').write('\n'.join(rows))
PY
    what="$file:$line: $(echo "$new" | sed 's/^ *//' | cut -c1-90)"
    verdict=survived; ran=()
    start=$SECONDS
    while IFS='|' read -r step targets folders; do
        [ -n "$targets" ] || continue
        # shellcheck disable=SC2086
        if ! ninja -C build -j"$jobs" $targets >/dev/null 2>&1; then
            verdict=broken; break
        fi
        regex=$(step_regex "$targets" "$folders")
        [ -n "$regex" ] || continue
        ran+=("$step")
        if ! (cd build && ctest -R "$regex" -j"$jobs" --timeout "${ZUB_MUTATE_TIMEOUT:-240}" \
                --no-tests=error --stop-on-failure >/dev/null 2>&1); then
            verdict=caught; break
        fi
    done <"$tests"
    took="$((SECONDS - start))s"
    case $verdict in
        broken) broken=$((broken + 1)); echo "  (does not build) $what" ;;
        caught) caught=$((caught + 1)); echo "  caught           $what   [by: ${ran[-1]}; $took]" ;;
        *) survived=$((survived + 1))
           echo "  SURVIVED         $what   [tests: ${ran[*]:-none}; $took]" ;;
    esac
    git checkout -q -- "$file"
done <"$plan"
total=$((caught + survived))
msg="caught $caught of $total planted faults"
[ "$broken" -gt 0 ] && msg="$msg ($broken more did not build)"
echo "$msg"
[ "$survived" -eq 0 ] || echo "For each survivor: a test that fails on it, or a line in your note on why it cannot be seen."
