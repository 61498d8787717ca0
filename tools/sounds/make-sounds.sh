#!/usr/bin/env bash
# Makes the game's 27 sound effects as MP3 files (MPEG layer III, mono, 44.1 kHz) with sox and
# lame (Debian: sox, libsox-fmt-mp3, lame). Every effect is synthesised here from tones and
# noise; the same script gives the same bytes on every run (sox -R fixes the noise and dither
# seeds, lame writes no date).
#   tools/sounds/make-sounds.sh [RESOURCE_ROOT]      (default: resources)
set -euo pipefail

root=${1:-resources}
out="$root/res/sound"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in sox lame; do
    command -v "$tool" >/dev/null || { echo "make-sounds: $tool is missing (Debian package $tool)" >&2; exit 1; }
done

RATE=44100
# sox with the fixed seeds, writing 16-bit mono WAV.
synth() { # FILE SECONDS SYNTH-ARGS... [-- EFFECTS...]
    local file=$1 seconds=$2
    shift 2
    local voices=() effects=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do voices+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    effects=("$@")
    sox -R -n -r $RATE -c 1 -b 16 "$work/$file.wav" synth "$seconds" "${voices[@]}" "${effects[@]}"
}

# A bell-like note of FREQUENCY Hz: the fundamental with a soft octave and twelfth above it,
# struck and decaying.
bell() { # FILE FREQUENCY SECONDS
    local octave twelfth
    octave=$(awk "BEGIN { print $2 * 2 }")
    twelfth=$(awk "BEGIN { print $2 * 3 }")
    sox -R -r $RATE -c 3 -n -r $RATE -c 1 -b 16 "$work/$1.wav" synth "$3" sine "$2" sine "$octave" sine "$twelfth" \
        remix 1v0.7,2v0.22,3v0.08 fade l 0.004 "$3" "$3"
}

# Mixes parts, each starting after its delay: mixparts OUT PART@SECONDS...
mixparts() {
    local result=$1
    shift
    local inputs=()
    for part in "$@"; do
        local name=${part%@*} delay=${part#*@}
        sox -R "$work/$name.wav" "$work/$name.pad.wav" pad "$delay" 0
        inputs+=("$work/$name.pad.wav")
    done
    if [ ${#inputs[@]} -eq 1 ]; then
        cp "${inputs[0]}" "$work/$result.wav"
    else
        sox -R -m "${inputs[@]}" "$work/$result.wav"
    fi
}

# Runs the effects with headroom, normalises to a peak of LEVEL dB and encodes.
finish() { # NAME LEVEL [EFFECTS...]
    local name=$1 level=$2
    shift 2
    sox -R "$work/$name.wav" "$work/$name.final.wav" gain -n -10 "$@" gain -n "$level"
    lame --quiet --noreplaygain -m m -b 96 --resample 44.1 "$work/$name.final.wav" "$out/$name.mp3"
}

# Buttons and popups.
synth btn_pause 0.07 pluck E6 -- fade l 0 0.07 0.06
finish btn_pause -6

synth layer_in.sweep 0.2 sine 380:900 -- fade h 0.01 0.2 0.12
bell layer_in.chime 1567.98 0.3
mixparts layer_in layer_in.sweep@0 layer_in.chime@0.12
finish layer_in -5

synth layer_out 0.18 sine 880:340 -- fade h 0.005 0.18 0.14
finish layer_out -6

synth home.a 0.25 sine C6 -- fade l 0.004 0.25 0.24
synth home.b 0.35 sine G5 -- fade l 0.004 0.35 0.34
mixparts home home.a@0 home.b@0.12
finish home -5 pad 0 0.25 reverb 30

synth restart.sweep 0.22 sine 300:1200 -- fade h 0.005 0.22 0.08
synth restart.click 0.05 pluck C6 -- fade l 0 0.05 0.05
mixparts restart restart.sweep@0 restart.click@0.2
finish restart -5

# Pieces.
synth block_pickup 0.08 sine 520:820 -- fade h 0.004 0.08 0.06
finish block_pickup -6

synth blockchoose.thud 0.12 sine 190:105 -- fade l 0.002 0.12 0.11
synth blockchoose.tap 0.06 pluck G4 -- fade l 0 0.06 0.05
mixparts blockchoose blockchoose.thud@0 blockchoose.tap@0
finish blockchoose -3

synth Block_Misplacing_Sound 0.2 triangle 330:210 -- tremolo 18 60 fade h 0.005 0.2 0.15
finish Block_Misplacing_Sound -8

synth SCRAPE_Hollow_Fade_In_Out_mono 0.5 pinknoise -- sinc 500-2800 phaser 0.8 0.74 3 0.4 0.5 -t fade h 0.2 0.5 0.28
finish SCRAPE_Hollow_Fade_In_Out_mono -9

# Clearing lines: combo 1 to 6 climb the pentatonic scale, each a little brighter and fuller.
# C5 D5 E5 G5 A5 C6 D6 E6 G6 A6, in Hz.
notes=(523.25 587.33 659.26 783.99 880.00 1046.50 1174.66 1318.51 1567.98 1760.00)
for combo in 1 2 3 4 5 6; do
    count=$((combo < 4 ? 3 : 4))
    parts=()
    for i in $(seq 0 $((count - 1))); do
        bell "combo$combo.$i" "${notes[$((combo - 1 + i))]}" 0.45
        parts+=("combo$combo.$i@$(awk "BEGIN { printf \"%.3f\", $i * 0.065 }")")
    done
    mixparts "sfx_combo_$combo" "${parts[@]}"
    finish "sfx_combo_$combo" -3 pad 0 0.3 reverb $((20 + combo * 8))
done

# The round.
# A falling "wah, wah, waah": three soft notes, the last bending down.
synth lose.a 0.28 triangle 392 -- tremolo 6 30 fade l 0.01 0.28 0.2
synth lose.b 0.28 triangle 329.63 -- tremolo 6 30 fade l 0.01 0.28 0.2
synth lose.c 0.6 triangle 261.63:233.08 -- tremolo 5 40 fade l 0.01 0.6 0.5
mixparts lose lose.a@0 lose.b@0.24 lose.c@0.48
finish lose -4 pad 0 0.3 reverb 25

bell highscore.0 523.25 0.3
bell highscore.1 659.26 0.3
bell highscore.2 783.99 0.3
bell highscore.3 1046.50 0.7
bell highscore.4 1318.51 0.7
mixparts highscore highscore.0@0 highscore.1@0.08 highscore.2@0.16 highscore.3@0.24 highscore.4@0.24
finish highscore -3 pad 0 0.4 reverb 45

bell sfx_1_minute.a 880.00 0.9
bell sfx_1_minute.b 1318.51 0.9
mixparts sfx_1_minute sfx_1_minute.a@0 sfx_1_minute.b@0.03
finish sfx_1_minute -6 pad 0 0.3 reverb 40

synth time_count 0.04 pluck A6 -- fade l 0 0.04 0.035
finish time_count -8

# Rotate mode.
synth rotate_in 0.26 sine 500:1400 -- tremolo 28 40 fade h 0.01 0.26 0.1
finish rotate_in -6
synth rotate_out 0.24 sine 1300:480 -- tremolo 28 40 fade h 0.01 0.24 0.1
finish rotate_out -6

# Effects.
ticks=()
for i in 0 1 2 3 4 5 6 7; do
    synth "turntable.$i" 0.03 pluck C7 -- fade l 0 0.03 0.03
    ticks+=("turntable.$i@$(awk "BEGIN { printf \"%.3f\", 0.06 * $i - 0.0025 * $i * $i }")")
done
mixparts turntable "${ticks[@]}"
finish turntable -7

synth fire.noise 0.35 whitenoise -- lowpass 1800 fade l 0.005 0.35 0.33
synth fire.thump 0.2 sine 95:45 -- fade l 0.002 0.2 0.19
mixparts fire fire.noise@0 fire.thump@0
finish fire -5

synth flydice 0.4 pinknoise -- highpass 700 phaser 0.7 0.7 2 0.5 1.2 -s fade h 0.15 0.4 0.24
finish flydice -8
synth flydice_sub 0.25 pinknoise -- highpass 2000 fade h 0.08 0.25 0.16
finish flydice_sub -10

synth rocket.noise 0.7 brownnoise -- highpass 300 fade h 0.3 0.7 0.35
synth rocket.tone 0.7 sine 180:760 -- fade h 0.2 0.7 0.4
mixparts rocket rocket.noise@0 rocket.tone@0
finish rocket -6

synth through_subs 0.3 whitenoise -- sinc 2500-6500 fade h 0.12 0.3 0.18
finish through_subs -12

echo "make-sounds: $(ls "$out"/*.mp3 | wc -l) effects in $out"
