#!/usr/bin/env bash
# README.md's table of headless names lists exactly the names the runner knows
# (brassmoth-headless --names): none missing, none extra, none twice.
# Usage: names_in_readme.sh BUILD_DIR [DATA_DIR FIXTURES_DIR]
set -u
build=$1
here=$(cd "$(dirname "$0")" && pwd)
readme=$here/../../README.md
runner=$build/brassmoth-headless
status=0

if ! known=$("$runner" --names); then
    echo "FAIL brassmoth-headless --names exited with an error"
    exit 1
fi
if [ -z "$known" ]; then
    echo "FAIL brassmoth-headless --names printed nothing"
    exit 1
fi
# The Names column of the table after "The names the runner knows": every
# backquoted word in it is a name.
listed=$(awk '
    /^The names the runner knows/ { inside = 1; next }
    inside && /^\|/ { rows++; if (rows > 2) { split($0, cell, "|"); print cell[3] }; next }
    inside && rows > 0 { exit }
' "$readme" | grep -o '`[^`]*`' | tr -d '`')
if [ -z "$listed" ]; then
    echo "FAIL no names table found in $readme"
    exit 1
fi

twice=$(printf '%s\n' "$listed" | sort | uniq -d)
if [ -n "$twice" ]; then
    echo "FAIL README.md lists these names more than once:"; printf '  %s\n' $twice; status=1
fi
twice=$(printf '%s\n' "$known" | sort | uniq -d)
if [ -n "$twice" ]; then
    echo "FAIL brassmoth-headless --names prints these names more than once:"; printf '  %s\n' $twice; status=1
fi
missing=$(comm -23 <(printf '%s\n' "$known" | sort -u) <(printf '%s\n' "$listed" | sort -u))
if [ -n "$missing" ]; then
    echo "FAIL README.md does not list these names the runner knows:"; printf '  %s\n' $missing; status=1
fi
extra=$(comm -13 <(printf '%s\n' "$known" | sort -u) <(printf '%s\n' "$listed" | sort -u))
if [ -n "$extra" ]; then
    echo "FAIL README.md lists these names the runner does not know:"; printf '  %s\n' $extra; status=1
fi
[ $status -eq 0 ] && echo "ok README.md lists the runner's $(printf '%s\n' "$known" | wc -l) names"
exit $status
