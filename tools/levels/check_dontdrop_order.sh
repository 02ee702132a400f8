#!/usr/bin/env bash
# Plays every Don't Drop level with its tap order reversed (a copy of the assets in a temporary
# folder): a level whose order matters should fail that way. Levels with one label are skipped.
#   tools/levels/check_dontdrop_order.sh build/release/src/app/inkfrog
set -euo pipefail
game="$1"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
copy="$(mktemp -d)"
trap 'rm -rf "$copy"' EXIT
cp -r "$root/assets/." "$copy/"
python3 - "$copy/Levels/DontDrop" <<'PY'
import glob, os, re, sys
for f in glob.glob(os.path.join(sys.argv[1], 'level_*')):
    s = open(f).read()
    labels = sorted(set(int(x) for x in re.findall(r'"customData":"(\d+)"', s)))
    if len(labels) < 2:
        os.remove(f)
        continue
    n = max(labels)
    open(f, 'w').write(re.sub(r'"customData":"(\d+)"', lambda m: '"customData":"%d"' % (n + 1 - int(m.group(1))), s))
PY
levels=$(cd "$copy/Levels/DontDrop" && ls level_* | sed 's/level_//' | sort -n | paste -sd, -)
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" autoplay --game DontDrop --assets "$copy" --levels "$levels" || true
