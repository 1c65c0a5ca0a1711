#!/usr/bin/env bash
# Press to reaction for every attack: how long after the key goes down the
# other figure reacts (punched, knocked down, or, in adventure mode, the
# points of a landed hit), at 16 ms a frame.
#
# Versus: each fighter in training, next to the dummy, one run per attack
# (the dummy stays punched once hit, so every blow starts a fresh run). The
# jump attacks are pressed in a jump in place, 50 px up. The crouch punch is
# the CPU's alone and has no press to time.
# Adventure: each hero in the left corner of level 1, hitting the first enemy
# that walks up (from the moment it stands to attack) with the chain of the combination (ming: two light punches,
# a heavy punch, two high kicks; kazo: three, one and two).
#
# The table is printed; the limits are what players of the genre expect: a
# light punch within 100 ms, heavy punches, kicks and crouching blows within
# 200 ms, the jump attacks within 150 ms of the press in the air.
#
# Usage: attack_timing.sh BUILD_DIR DATA_DIR
set -u
build=$1
data=$2
runner=$build/brassmoth-headless
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

limit_of() {
    case $1 in
        l_punch) echo 100 ;;
        jump_punch | jump_kick) echo 150 ;;
        *) echo 200 ;;
    esac
}

# report WHO MOVE MS
report() {
    local who=$1 move=$2 ms=$3 limit
    limit=$(limit_of "${move#adv_}")
    if [ -z "$ms" ]; then
        printf "%-7s %-13s %6s  (limit %d) FAIL: no reaction\n" "$who" "$move" "-" "$limit"
        failed=1
    elif [ "$ms" -gt "$limit" ]; then
        printf "%-7s %-13s %4d ms (limit %d) FAIL\n" "$who" "$move" "$ms" "$limit"
        failed=1
    else
        printf "%-7s %-13s %4d ms (limit %d)\n" "$who" "$move" "$ms" "$limit"
    fi
}

# The ticks printed as "print tick=T", in pairs: press, reaction.
differences() {
    grep -o 'print tick=[0-9]*' "$1" | cut -d= -f2 | paste - - | awk 'NF == 2 { print $2 - $1 } NF != 2 { print "" }'
}

# --- Versus -----------------------------------------------------------------

versus_script() {
    local fighter=$1 move=$2 i
    cat <<'EOF'
start-tick 100000
frame-ms 16
hold enter
until title_state == 1 within 3000
release enter
hold down
until menu_item == 2 within 700
release down
hold enter
until screen == 1 within 400
release enter
EOF
    for ((i = 0; i < fighter; i++)); do echo "tap right"; echo "frames 1"; done
    cat <<'EOF'
hold space
until screen == 2 within 200
release space
hold enter
until screen == 3 within 100
release enter
until intro_pending == 0 within 3000
until opponent.dir_x == -1 within 100
until opponent.dir_x == 0 within 5000
hold right
until player.x >= 240 within 2000
release right
wait 300
EOF
    case $move in
        l_punch) echo "print tick"; echo "hold a" ;;
        h_punch) echo "print tick"; echo "hold s" ;;
        high_kick) echo "print tick"; echo "hold q" ;;
        crouch_kick) echo "hold down"; echo "wait 200"; echo "print tick"; echo "hold q" ;;
        jump_punch | jump_kick)
            echo "tap up"
            echo "until player.y < 500 within 1000"
            echo "print tick"
            [ "$move" = jump_punch ] && echo "hold a" || echo "hold q"
            ;;
    esac
    if [ "$move" = jump_punch ] || [ "$move" = crouch_kick ]; then
        # The player's jump punch and crouch kick make no reaction (the jump
        # punch keeps the jump's state, and the crouch kick's state is not one
        # of the blows): timed to the moment their blows would land, their
        # last entries.
        echo "until player.anim == $move within 500"
        echo "until player.frame_cursor == $(($(entries "$fighter" "$move") - 1)) within 2000"
    else
        echo "until opponent.state >= 16 within 2000"
    fi
    echo "print tick"
}

# entries FIGHTER ANIMATION: the number of entries of the fighter's animation.
entries() {
    local files=(ming kazo mw)
    awk -v name="$2" 'found == 1 { print; exit } $0 == name { found = 1 }' "$data/${files[$1]}_animation_format.txt"
}

names=(ming kazo mw)
for fighter in 0 1 2; do
    for move in l_punch h_punch high_kick crouch_kick jump_punch jump_kick; do
        versus_script "$fighter" "$move" >"$work/v.bms"
        "$runner" --data "$data" "$work/v.bms" >"$work/v.log" 2>&1
        report "${names[$fighter]}" "$move" "$(differences "$work/v.log")"
    done
done

# --- Adventure --------------------------------------------------------------

# adventure_script HERO PRESSES: HERO 0 is kazo (the left place), 1 ming.
adventure_script() {
    local hero=$1 presses=$2 i
    cat <<'EOF'
start-tick 100000
frame-ms 16
hold enter
until screen == 4 within 4000
release enter
frames 2
EOF
    [ "$hero" = 1 ] && echo "tap right"
    cat <<'EOF'
tap space
frames 1
hold left
until player.x < -40 within 8000
release left
tap right
until enemies[0].state == 3 within 20000
EOF
    for ((i = 1; i <= presses; i++)); do
        echo "print tick"
        echo "hold a"
        echo "frames 1"
        echo "print player.anim"
        echo "until points >= $((i * 100)) within 1000"
        echo "print tick"
        echo "release a"
        echo "until player.state == 0 within 1000"
        echo "frames 2"
    done
}

# run_adventure WHO HERO PRESSES: the moves are named by the animation each
# press started; each of the three must be among them.
run_adventure() {
    local who=$1 hero=$2 presses=$3 n move
    adventure_script "$hero" "$presses" >"$work/a.bms"
    "$runner" --data "$data" "$work/a.bms" >"$work/a.log" 2>&1
    mapfile -t times < <(differences "$work/a.log")
    mapfile -t moves < <(grep -o 'print player.anim=[a-z_]*' "$work/a.log" | cut -d= -f2)
    for ((n = 0; n < presses; n++)); do
        report "$who" "adv_${moves[$n]:-none}" "${times[$n]:-}"
    done
    for move in l_punch h_punch high_kick; do
        if ! printf "%s\n" "${moves[@]}" | grep -qx "$move"; then
            echo "$who: no press played $move"
            failed=1
        fi
    done
}

run_adventure ming 1 5
run_adventure kazo 0 6

exit $failed
