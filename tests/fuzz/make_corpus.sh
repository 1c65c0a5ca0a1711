#!/bin/bash
# Writes the seed corpora of the fuzz harnesses (tests/fuzz/corpus/NAME) from a
# data directory made by brassmoth-assets, plus small hand-made files of the
# other shapes each reader takes, plus every input that ever broke something.
#   bash tests/fuzz/make_corpus.sh DATA_DIR
# Run it again after the asset generator changes the files it copies; inputs
# found by `make fuzz` that broke something are added to corpus/NAME by hand
# and are kept (this script only rewrites the files it names).
set -eu
DATA=$(cd "$1" && pwd)
CORPUS="$(cd "$(dirname "$0")" && pwd)/corpus"
SCENARIOS="$(cd "$(dirname "$0")/.." && pwd)/scenarios"
mkdir -p "$CORPUS"/{bitmap_list,animation,hits,picture,sound,script,settings,user_dirs,command_line,recording}

le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)); }
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }
zeros() { head -c "$1" /dev/zero; }
ramp() { head -c "$1" /dev/zero | tr '\0' '\201'; }

# --- from the generated data --------------------------------------------------------
for f in ming_bitmaps.txt cursor_bitmap.txt flame_bitmaps.txt scroll_city_bitmaps.txt; do
    cp "$DATA/$f" "$CORPUS/bitmap_list/data_$f"
done
for f in ming_animation_format.txt health_bar_animation.txt girls_animation_format.txt level_start_animation_format.txt; do
    cp "$DATA/$f" "$CORPUS/animation/data_$f"
done
for f in Ming_Hits.txt Kazo_Hits.txt mw_Hits.txt; do cp "$DATA/$f" "$CORPUS/hits/data_$f"; done
cp "$DATA/art/cursor/f00.bmp" "$CORPUS/picture/data_cursor_f00.bmp"
cp "$DATA/art/health/f00.bmp" "$CORPUS/picture/data_health_f00.bmp"
cp "$DATA/select.wav" "$CORPUS/sound/data_select.wav"
cp "$DATA/punch.wav" "$CORPUS/sound/data_punch.wav"
for f in frontend_start frontend_options versus_double_tap; do
    [ -f "$SCENARIOS/$f.bms" ] && cp "$SCENARIOS/$f.bms" "$CORPUS/script/scenario_$f.bms"
done

# --- the other shapes of each format ------------------------------------------------
b="$CORPUS/bitmap_list"
printf '' > "$b/empty"
printf -- '-5\nart\\a.bmp\n' > "$b/negative_count"
printf '99999999999\nart\\a.bmp\n' > "$b/count_past_the_cap"
printf '3\r\n%s\r\n\r\nart//b.bmp' "$(printf 'x%.0s' $(seq 49))" > "$b/long_line_crlf"

a="$CORPUS/animation"
printf '2\n*\nstand\n4\n0,1,2,1,\n150\n*\nwalk\n3\n3,4,10\n90' > "$a/two_animations"
printf '1\nearly\n1\n0\n5\n*\n*\nlate\n2\n123,\n-7\n' > "$a/name_before_star_and_three_digits"
printf '1\n*\na\n99999\n1,,2\n100\n' > "$a/count_past_the_cap"
printf '3\n*\nstand \n' > "$a/ends_inside"

h="$CORPUS/hits"
printf '99999999999,-99999999999,+7,  3,x,' > "$h/huge_and_junk"
printf '%s,' 1 2 3 > "$h/three_values"
printf '1234567890123456789012,5,\n' > "$h/token_past_the_limit"

# --- pictures: a 40-byte header and what follows it ---------------------------------
# bmp FILE W H BITS COMPRESSION COLOURS PIXEL_OFFSET PIXEL_BYTES
bmp() {
    {
        printf "BM$(le32 $((${7} + ${8})))$(le32 0)$(le32 "$7")$(le32 40)$(le32 "$2")$(le32 "$3")$(le16 1)$(le16 "$4")"
        printf "$(le32 "$5")$(le32 "$8")$(le32 2835)$(le32 2835)$(le32 "$6")$(le32 0)"
        ramp $(("$7" - 54 + "$8"))
    } > "$1"
}
p="$CORPUS/picture"
bmp "$p/rgb24_3x2" 3 2 24 0 0 54 24
bmp "$p/rgb24_top_down" 3 -2 24 0 0 54 24
bmp "$p/mono_9x3" 9 3 1 0 2 62 12
bmp "$p/nibbles_5x2" 5 2 4 0 16 118 8
bmp "$p/palette_4x4" 4 4 8 0 0 1078 16
bmp "$p/rgb16_2x2" 2 2 16 0 0 54 8
bmp "$p/rgb32_2x2" 2 2 32 0 0 54 16
{ printf "BM$(le32 86)$(le32 0)$(le32 70)$(le32 40)$(le32 2)$(le32 2)$(le16 1)$(le16 32)$(le32 3)$(le32 16)"
  printf "$(le32 0)$(le32 0)$(le32 0)$(le32 0)$(le32 0xFF0000)$(le32 0xFF00)$(le32 0xFF)$(le32 0)"; ramp 16; } > "$p/bitfields32_2x2"
{ printf "BM$(le32 1094)$(le32 0)$(le32 1078)$(le32 40)$(le32 4)$(le32 2)$(le16 1)$(le16 8)$(le32 1)$(le32 16)"
  printf "$(le32 0)$(le32 0)$(le32 0)$(le32 0)"; ramp 1024; printf '\x04\x07\x00\x00\x02\x01\x00\x01'; } > "$p/rle8_4x2"
{ printf "BM$(le32 42)$(le32 0)$(le32 26)$(le32 12)$(le16 2)$(le16 2)$(le16 1)$(le16 24)"; ramp 16; } > "$p/core_header_2x2"
# What broke the loader once: headers claiming gigabytes, a file cut short.
bmp "$p/broke_54_byte_40000x40000" 40000 40000 24 0 0 54 0
{ printf "BM$(le32 30)$(le32 0)$(le32 26)$(le32 12)$(le16 65535)$(le16 65535)$(le16 1)$(le16 16)"; zeros 4; } > "$p/broke_30_byte_65535x65535"
bmp "$p/broke_cut_short_1024x768" 1024 768 24 0 0 54 10

# --- sounds -------------------------------------------------------------------------
# wav FILE RATE CHANNELS BITS TAG CLAIMED HELD
wav() {
    {
        printf "RIFF$(le32 $((36 + $7)))WAVEfmt $(le32 16)$(le16 "$5")$(le16 "$3")$(le32 "$2")"
        printf "$(le32 $(($2 * $3 * $4 / 8)))$(le16 $(($3 * $4 / 8)))$(le16 "$4")data$(le32 "$6")"
        ramp "$7"
    } > "$1"
}
s="$CORPUS/sound"
wav "$s/u8_8000_mono" 8000 1 8 1 80 80
wav "$s/s24_22050_stereo" 22050 2 24 1 120 120
wav "$s/f32_48000_mono" 48000 1 32 3 64 64
wav "$s/s32_96000_stereo" 96000 2 32 1 64 64
{ printf "RIFF$(le32 96)WAVEfmt $(le32 40)$(le16 65534)$(le16 2)$(le32 44100)$(le32 176400)$(le16 4)$(le16 16)"
  printf "$(le16 22)$(le16 16)$(le32 3)$(le16 1)"; zeros 14; printf "data$(le32 16)"; ramp 16; } > "$s/extensible_pcm"
{ printf "RIFF$(le32 70)WAVELIST$(le32 3)abc\x00data$(le32 8)"; ramp 8
  printf "fmt $(le32 16)$(le16 1)$(le16 1)$(le32 11025)$(le32 22050)$(le16 2)$(le16 16)"; } > "$s/odd_chunk_and_fmt_last"
# What broke the game once: a 1 Hz sound (a conversion of gigabytes) and a data
# chunk claiming 2.9 GB in a 108-byte file.
wav "$s/broke_1_hz" 1 1 16 1 8000 8000
wav "$s/broke_108_byte_claim" 44100 1 16 1 $((0xAD000000)) 64

# --- scripts ------------------------------------------------------------------------
c="$CORPUS/script"
printf 'frame-ms 0\nstart-tick 4294967295\nstart-time 1000000000000\nmouse -100000 100000\nframes 0\nwait 10000000000\n' > "$c/range_ends"
printf 'hold Return Space\ntap a s d q g\nrelease return\nuntil menu_item >= 2 within 500\nexpect player.x != ?\nprint screen tick\nshot x.png\n' > "$c/every_command"
# What broke the runner once: a calendar time that overflowed the clock.
printf 'start-time 9223372036854775807\nframes 100\n' > "$c/broke_start_time_overflow"
echo "corpora written to $CORPUS"

# --- the settings file, user-dirs.dirs, the command line, recordings ---------------
printf '[keys]\nenter = Tab\nup = W\n  down = Keypad 2\n[display]\nwindow = yes\nfilter = nearest\nwhole_multiples = on\nvsync = 0\n[game]\nmirror_colours = true\n' > "$CORPUS/settings/every_setting"
printf '\xef\xbb\xbf[keys]\r\nescape = Tab\r\n; %s\r\n[display\nwindow = maybe\n[sound]\nvolume = 3\nno equals here\n' "$(head -c 300 /dev/zero | tr '\0' c)" > "$CORPUS/settings/bad_lines"
printf '# made by xdg-user-dirs-update\nXDG_DESKTOP_DIR="$HOME/Desktop"\nXDG_PICTURES_DIR="$HOME/Bilder"\n' > "$CORPUS/user_dirs/home_relative"
printf 'XDG_PICTURES_DIR="/srv/sh\0ts"\nXDG_PICTURES_DIR="/srv/shots"\nXDG_PICTURES_DIR=relative\n' > "$CORPUS/user_dirs/nul_and_absolute"
printf -- '--data\0/usr/share/brassmoth\0--windowed\0--fullscreen\0--mirror-colours\0--debug\0--record\0bug.bms' > "$CORPUS/command_line/every_option"
printf -- '--replay=\0-h\0--version\0--write-settings=x\0-x\0--dat\0stray\0--record' > "$CORPUS/command_line/mistakes"
printf '%s\nstart-tick 4711230\nstart-time 1766064000\nhold Return\ntake mouse 512 300\npass 16\nrelease Return\npass 16 17\nshot a/b.png\nexpect screen == 0\nend\n' '# brassmoth recording: replay it' > "$CORPUS/recording/whole"
printf '%s\nstart-tick 5\npass 16\ntake quit\npass 0  # the last pass\nexpect screen == 0\nen' '# brassmoth recording' > "$CORPUS/recording/cut_short"
printf 'pass 16\nend\npass 16\nshot ../notes.txt\nuntil screen == 1\n' > "$CORPUS/recording/after_the_end"
