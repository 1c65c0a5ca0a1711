#!/usr/bin/env bash
# Level 1 of the adventure played through by a scripted fighter, without the G
# key: ming fights every section from the left corner of the screen (tapping A
# at intervals, so that the enemies walk into the blows), walks on with "GO->"
# while the scenery scrolls, takes the health pickup, beats the two bosses and
# goes on to level 2.
#
# The fight blocks are longer than any fight needs: once a section is cleared
# the fighter only strikes the air until the script walks on. Where a moment
# inside a fight block matters (the tick a section starts, the first boss tick,
# the level-complete timer), the block prints the values on every pass and the
# checks at the end read the log.
#
# Usage: adventure_level1.sh BUILD_DIR DATA_DIR FIXTURES_DIR
# With KEEP_SCRIPT=FILE the generated script is kept there for reading.
set -u
build=$1
data=$2
runner=$build/brassmoth-headless
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script=$work/adventure_level1.bms

# Values the fight blocks print on every pass (previous_tick is the tick the
# pass ran at).
watched="previous_tick level section enemy_count scroll_left level_timer hud_target
enemies[0].active enemies[0].x enemies[0].y enemies[0].hp enemies[0].hp_max enemies[0].speed
enemies[0].damage enemies[0].name enemies[1].active enemies[1].x enemies[1].y enemies[1].hp
enemies[1].hp_max enemies[1].speed enemies[1].damage enemies[1].name
level_loaded background background_key far_layer.x far_layer.y ground_y player.health"
watched=$(printf "%s" "$watched" | tr "\n" " ")

# fight TAG CHUNKS [watch]: CHUNKS times an A press and 400 ms; with "watch",
# every pass prints the watched values, tagged so the checks find the block.
# Every fourth press goes behind the hero: an enemy that comes up behind it
# stays punched while the hero stands touching it, and the quick blows leave
# it no 320 ms untouched to recover and walk round to the front.
fight() {
    local tag=$1 chunks=$2 watch=${3:-} i f
    for ((i = 0; i < chunks; i++)); do
        if ((i % 4 == 3)); then
            echo "tap left"
            echo "tap a"
            echo "frames 12"
            echo "tap right"
        else
            echo "tap a"
        fi
        if [ -n "$watch" ]; then
            echo "print block=$tag $watched"
            for ((f = 0; f < 25; f++)); do
                echo "frames 1"
                echo "print block=$tag $watched"
            done
        else
            echo "wait 400"
        fi
    done
}

# corner: back to the left edge of the screen, then face right, so that every
# enemy stands on the side the blows go.
corner() {
    cat <<'EOF'
hold left
until player.x < -40 within 8000
release left
tap right
EOF
}

{
    cat <<'EOF'
# Hero select: ming.
hold enter
until screen == 4 within 4000
release enter
frames 2
tap right
tap space
frames 1
expect level_loaded == 1
expect player_character == 0
expect section == 0
expect enemy_count == 2
expect scroll_left == 0
expect scroll_rect.left == 0

# Section 0: two enemies.
EOF
    corner
    fight section0 150
    cat <<'EOF'
# Both are beaten: the walk to section 1 is owed, 3 x 100 steps cut to 250,
# and the scenery has not moved. Standing still does not walk it off.
expect section == 0
expect enemies[0].active == 0
expect enemies[1].active == 0
expect scroll_left == 250
expect hud_target == none
wait 1000
expect scroll_left == 250
expect scroll_rect.left == 0

# Walking right while the hero's body is left of x 400 (x + 55 for ming)
# scrolls nothing, and neither does walking left.
hold right
until player.x >= 200 within 3000
release right
expect scroll_left == 250
hold left
frames 10
release left
expect scroll_left == 250
expect scroll_rect.left == 0
hold right
until scroll_left < 250 within 3000
expect player.x >= 345
expect scroll_left == 249
expect scroll_rect.left == -2
# Standing still again: no step after the tick that lets the key go (its
# walk step still follows the direction of the tick before).
release right
frames 20
expect scroll_left == 248
expect scroll_rect.left == -4
# Ticks of 5 ms move the hero less than a pixel of scenery: no step either,
# though the hero walks on.
frame-ms 5
hold right
frames 20
expect scroll_left == 248
expect scroll_rect.left == -4
frame-ms 16
# The rest of the walk: 2 pixels a tick, the hero keeps its place on the
# screen (it creeps right only by the dropped fractions, well under the
# 150 px a second it walks: it would be near the right edge by now), and
# section 1 comes when the steps are used up.
until scroll_left == 0 within 10000
release right
expect scroll_rect.left == -500
expect player.x < 500
expect section == 1
expect enemy_count == 3
expect enemies[0].active == 1
expect enemies[1].active == 1
expect enemies[2].active == 1

# Sections 1 and 2: three enemies, then four with no walk between.
EOF
    corner
    fight sections1and2 250 watch
    cat <<'EOF'
# Section 2 is beaten: the walk to section 3 is 200 steps, and the pickup is
# put just past the right edge of the screen.
expect section == 2
expect scroll_left == 200
expect scroll_rect.left == -500
expect health_pickup.active == 1
expect health_pickup.x == 1050
expect health_pickup.y == 680

# A super move costs 50 health, so that the pickup has something to refill.
EOF
    corner
    cat <<'EOF'
# (the super move starts from a standing hero: one pass for the corner's
# turn to end)
frames 1
tap d
until player.state == 0 within 3000
expect player.health < 600
# The walk scrolls the pickup in with the scenery: 200 steps of 2 pixels.
hold right
until scroll_left == 0 within 10000
release right
expect section == 3
expect enemy_count == 2
expect scroll_rect.left == -900
expect health_pickup.active == 1
expect health_pickup.x == 650
# Walking onto it and standing there does not take it.
hold right
until player.x >= 560 within 3000
release right
frames 5
expect health_pickup.active == 1
expect player.health < 600
# An attack within reach takes it: a refill to 600 and its sound.
print pickup=before
tap a
print pickup=after
expect health_pickup.active == 0
expect player.health == 600

# Section 3: two enemies.
EOF
    corner
    fight section3 150
    cat <<'EOF'
# The walk to section 4 is 100 steps; the scenery wraps round on the way
# (after 1024 pixels it starts again from 0).
expect section == 3
expect scroll_left == 100
hold right
until scroll_left == 0 within 10000
release right
expect scroll_rect.left == -76
expect section == 4
expect enemy_count == 1

# Section 4, one enemy, then the bosses.
EOF
    corner
    fight bosses 400 watch
    cat <<'EOF'
# The fighter has gone on into level 2 (its first tick is checked below).
expect level == 2
EOF
} > "$script"
[ -n "${KEEP_SCRIPT:-}" ] && cp "$script" "$KEEP_SCRIPT"

log=$("$runner" --data "$data" "$script")
status=$?
[ -n "${KEEP_LOG:-}" ] && printf '%s\n' "$log" > "$KEEP_LOG"
if [ $status -ne 0 ]; then
    echo "FAIL adventure_level1: the script exited with $status"
    printf '%s\n' "$log" | grep -v ' print block=' | tail -40
    exit 1
fi

# The checks on the printed passes. Each print line becomes v[NAME]; t is its time.
printf '%s\n' "$log" | awk '
function parse(   i, kv) {
    delete v
    t = $1
    for (i = 3; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
}
function fail(what) { print "FAIL adventure_level1: " what " (at " t " ms: " $0 ")"; failed = 1 }
function done(what) { print "ok " what }

$2 == "print" && $3 ~ /^block=sections1and2=/ {
    parse()
    # Section 1 never owes a walk; section 2 comes on the tick after its last
    # enemy has gone, with no "GO->" between.
    if (v["section"] == 1 && v["scroll_left"] != 0) fail("a walk after section 1")
    if (v["section"] == 2 && !seen2) {
        seen2 = 1
        if (prev_section != 1) fail("section 2 did not follow section 1")
        if (v["enemy_count"] != 4 || v["enemies[0].active"] != 1 || v["enemies[1].active"] != 1) fail("section 2 is not four fresh enemies")
        if (v["scroll_left"] != 0) fail("section 2 began with a walk")
        done("section 2 follows section 1 without a walk")
    }
    prev_section = v["section"]
}

$2 == "print" && $3 ~ /^block=bosses=/ {
    parse()
    now = v["previous_tick"]
    if (v["section"] == -2 && !boss_tick) {
        # The first boss tick: the roster values, nothing moved yet.
        boss_tick = 1
        if (prev_section != 4) fail("the bosses did not follow section 4")
        if (v["enemy_count"] != 2) fail("not two bosses")
        if (v["hud_target"] != "none") fail("a target at the start of the boss fight")
        if (v["enemies[0].name"] != "Jubei" || v["enemies[0].x"] != 1024) fail("boss 0 is not Jubei at 1024")
        if (v["enemies[1].name"] != "Natsuo" || v["enemies[1].x"] != -20) fail("boss 1 is not Natsuo at -20")
        for (b = 0; b < 2; b++) {
            e = "enemies[" b "]."
            if (v[e "y"] != 550 || v[e "hp"] != 400 || v[e "hp_max"] != 400 || v[e "damage"] != 4 || v[e "speed"] != 250 || v[e "active"] != 1)
                fail("boss " b " does not start with y 550, 400 hp, damage 4, speed 250")
        }
        done("the bosses of level 1 at their places with their values")
    }
    if (v["section"] == -2 && !both_down && v["enemies[0].hp"] <= 0 && v["enemies[1].hp"] <= 0) {
        both_down = now
        if (v["level_timer"] != now) fail("the boss timer does not start when both bosses are down")
    }
    if (v["section"] == -3 && !complete) {
        complete = now
        if (!both_down) fail("the level was complete before both bosses were down")
        else if (complete - both_down <= 2500 || prev_now - both_down > 2500) fail("level complete not on the first tick more than 2500 ms after the bosses fell")
        else done("level complete " (complete - both_down) " ms after both bosses fell")
    } else if (v["section"] == -3 && !countdown) {
        # The countdown starts on the next tick, the first one in that state.
        countdown = now
        if (v["level_timer"] != now || prev_now != complete) fail("the countdown does not start on the tick after the bosses fight ends")
    }
    if (v["level"] == 2 && !level_change) {
        # The level change: the first tick more than 3000 ms into the countdown
        # frees level 1 and refills the hero; the next tick loads level 2.
        level_change = now
        if (!countdown) fail("level 2 came without the countdown")
        else if (prev_now - countdown > 3000 || now - countdown <= 3000) fail("the level change is not the first tick more than 3000 ms after the countdown began")
        else done("the level changes " (now - countdown) " ms after the countdown began")
        if (v["level_loaded"] != 0 || v["enemy_count"] != 0 || v["background"] != "none" || v["player.health"] != 600) fail("the level change does not free level 1 and refill the hero")
    } else if (v["level"] == 2 && !next_level) {
        next_level = now
        if (prev_now != level_change) fail("level 2 does not load on the tick after the level change")
        # The hotel with its white key, the city far behind it, a full hero.
        if (v["level_loaded"] != 1 || v["section"] != 0 || v["enemy_count"] != 2 || v["ground_y"] != 595) fail("level 2 does not start with section 0, two enemies and its floor")
        if (v["background"] != "art\\hotel.bmp" || v["background_key"] != "255,255,255") fail("level 2 is not the hotel with its white key")
        if (v["far_layer.x"] != 0 || v["far_layer.y"] != 395) fail("the far layer of level 2 is not at 0, 395")
        if (v["player.health"] != 600) fail("the hero does not start level 2 with full health")
        done("level 2 loads on the next tick")
    }
    prev_section = v["section"]
    prev_now = now
}

$2 == "print" && $3 ~ /^pickup=before=/ { before = $1 }
$2 == "sound" && $3 == "play" && $4 == "health.wav" { health_sounds++; health_at = $1 }
$2 == "print" && $3 ~ /^pickup=after=/ {
    if (health_sounds != 1 || health_at < before || health_at > $1) { t = $1; fail("health.wav did not play once as the pickup was taken") }
    else done("health.wav plays as the pickup is taken")
}

END {
    if (!seen2) { print "FAIL adventure_level1: section 2 never came"; failed = 1 }
    if (!boss_tick) { print "FAIL adventure_level1: the bosses never came"; failed = 1 }
    if (!both_down) { print "FAIL adventure_level1: the bosses were not beaten"; failed = 1 }
    if (!countdown) { print "FAIL adventure_level1: no countdown"; failed = 1 }
    if (!next_level) { print "FAIL adventure_level1: level 2 never came"; failed = 1 }
    exit failed
}'
