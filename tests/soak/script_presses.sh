#!/bin/bash
# The soak's scripts press keys as a player's hands can: a key let go (or
# tapped) is up for at least one pass before it goes down again. Without it
# the game sees the key held all along and rightly takes no new press, and
# the soak fails on a step a player could never have asked for.
#   bash tests/soak/script_presses.sh GENERATOR
set -u
generator=$1
status=0
for seed in $(seq 1 12); do
    for flags in "--adventure" "--short"; do
        "$generator" "$seed" 90 $flags | awk -v seed="$seed" -v flags="$flags" '
            $1 == "hold" || $1 == "tap" {
                for (i = 2; i <= NF; i++) if ($i in up) {
                    print "soak script " seed " " flags ", line " NR ": " $0 " with no pass since " $i " went up"
                    bad = 1; exit 1
                }
            }
            $1 == "wait" || $1 == "frames" || $1 == "tap" { delete up }
            $1 == "release" || $1 == "tap" { for (i = 2; i <= NF; i++) up[$i] = 1 }
            END { exit bad }' || status=1
    done
done
exit $status
