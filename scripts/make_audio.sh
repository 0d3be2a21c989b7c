#!/usr/bin/env bash
# Synthesises every sound clip of the game with sox and writes its asset
# file. Run it from anywhere after changing a recipe; commit what it writes:
#   content/audio/<name>.ogg          the clip (mono, 22050 Hz, Vorbis)
#   content/assets/Audio/<Name>.json  {"type": "AudioClip", "fields": {"file", "length"}}
# The build never runs it, so sox is needed only here:
#   apt-get install --no-install-recommends sox libsox-fmt-base
# `sox -R` keeps the noise the same on every run.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/content/audio"
assets="$root/content/assets/Audio"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out" "$assets"

RATE=22050
# A sox command writing a mono 22050 Hz part; everything after the file name
# is sox effects.
part() { # part NAME SECONDS SYNTH... -- EFFECTS...
    local name="$1" len="$2"
    shift 2
    local synth=() effects=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do synth+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    effects=("$@")
    sox -R -n -r "$RATE" -c 1 -b 16 "$tmp/$name.wav" synth "$len" "${synth[@]}" gain -6 "${effects[@]}"
}
# Mixes parts (each with its volume) into one.
mix() { # mix OUT VOL1 PART1 VOL2 PART2 ...
    local name="$1"
    shift
    local inputs=()
    while [ $# -gt 0 ]; do inputs+=(-v "$1" "$tmp/$2.wav"); shift 2; done
    sox -R -G -m "${inputs[@]}" "$tmp/$name.wav"
}
# Puts parts one after another.
join() { # join OUT PART...
    local name="$1"
    shift
    local inputs=()
    for p in "$@"; do inputs+=("$tmp/$p.wav"); done
    sox -R "${inputs[@]}" "$tmp/$name.wav"
}
silence() { # silence NAME SECONDS
    sox -R -n -r "$RATE" -c 1 -b 16 "$tmp/$1.wav" trim 0 "$2"
}
# Encodes a finished part normalised to a peak of -3 dB (parts and mixes use
# -G so that nothing clips on the way) and writes its asset with the encoded
# length.
ship() { # ship PART AssetName file_name
    local part="$1" asset="$2" file="$3"
    sox -R "$tmp/$part.wav" -C 3 "$out/$file.ogg" gain -n -3
    local length
    length="$(soxi -D "$out/$file.ogg")"
    length="$(printf '%g' "$(printf '%.3f' "$length")")"
    printf '{"type": "AudioClip", "fields": {"file": "audio/%s.ogg", "length": %s}}\n' \
        "$file" "$length" >"$assets/$asset.json"
    echo "$asset  audio/$file.ogg  ${length}s"
}

# Drone: the low bed under every floor, loops (8 s).
part drone_a 8 sine 55 -- tremolo 0.15 40
part drone_b 8 sine 82.5 -- tremolo 0.23 60
part drone_c 8 brownnoise -- lowpass 220 tremolo 0.11 50
mix drone_mix 0.5 drone_a 0.3 drone_b 0.6 drone_c
sox -R -G "$tmp/drone_mix.wav" "$tmp/drone.wav" fade q 0.05 8 0.05
ship drone Drone drone

# Footstep: a soft heel thump with grit on concrete.
part step_thump 0.22 sine 90-50 -- fade q 0.003 0.22 0.19
part step_grit 0.22 brownnoise -- lowpass 900 fade q 0.002 0.22 0.2
mix footstep 0.8 step_thump 0.6 step_grit
ship footstep Footstep footstep

# The hand flying out on its cable: a rising whoosh.
part launch_air 0.45 pinknoise -- highpass 500 lowpass 3500 fade q 0.25 0.45 0.2
part launch_whine 0.45 sine 300-900 -- fade q 0.25 0.45 0.2
mix hand_launch 1 launch_air 0.15 launch_whine
ship hand_launch HandLaunch hand_launch

# The hand reeled back: a falling whoosh, then the clank as it docks.
part return_air 0.35 pinknoise -- highpass 400 lowpass 2500 fade q 0.05 0.35 0.2
part return_whine 0.35 sine 900-300 -- fade q 0.05 0.35 0.2
mix return_whoosh 1 return_air 0.15 return_whine
part clank_a 0.3 pluck 196 -- fade q 0 0.3 0.28
part clank_b 0.3 pluck 523 -- fade q 0 0.3 0.28
part clank_c 0.3 pluck 1187 -- fade q 0 0.3 0.28
mix clank 0.5 clank_a 0.5 clank_b 0.4 clank_c
join hand_return return_whoosh clank
ship hand_return HandReturn hand_return

# A heavy door swinging open: a creaking hinge over a low rumble.
part creak 1.2 sawtooth 70-120 -- tremolo 17 70 bandpass 700 400 fade q 0.1 1.2 0.3
part door_rumble 1.2 brownnoise -- lowpass 180 fade q 0.2 1.2 0.4
mix door_open 0.8 creak 0.5 door_rumble
ship door_open DoorOpen door_open

# A locked door: the handle rattles against the latch.
part rattle_noise 0.5 whitenoise -- bandpass 1800 900 tremolo 24 100 fade q 0 0.5 0.15
part rattle_knock 0.5 square 48 -- lowpass 400 tremolo 12 100 fade q 0 0.5 0.15
mix door_locked 0.6 rattle_noise 0.4 rattle_knock
ship door_locked DoorLocked door_locked

# Glass breaking: a sharp crack, shards ringing out, a short room echo.
part glass_crack 1 whitenoise -- highpass 2500 fade q 0 1 0.95
part glass_ping_a 1 sine 3520 -- fade l 0 1 0.95
part glass_ping_b 0.7 sine 4698 -- fade l 0 0.7 0.68
part glass_ping_c 0.5 sine 6272 -- fade l 0 0.5 0.49
mix glass_mix 0.7 glass_crack 0.4 glass_ping_a 0.4 glass_ping_b 0.3 glass_ping_c
sox -R -G "$tmp/glass_mix.wav" "$tmp/glass_break.wav" echo 0.8 0.6 60 0.3 trim 0 1
ship glass_break GlassBreak glass_break

# The elevator on the move: motor hum and cable rumble, loops (4 s).
part motor_a 4 sawtooth 60 -- lowpass 300
part motor_b 4 sine 120 -- tremolo 3 20
part shaft 4 brownnoise -- lowpass 250 tremolo 0.7 40
mix elevator_mix 0.4 motor_a 0.3 motor_b 0.5 shaft
sox -R -G "$tmp/elevator_mix.wav" "$tmp/elevator_move.wav" fade q 0.05 4 0.05
ship elevator_move ElevatorMove elevator_move

# The elevator arrives: a two-tone bell.
part ding_hi 1.2 sine 1319 -- fade l 0.005 1.2 1.15
part ding_hi2 1.2 sine 2638 -- fade l 0.005 1.2 1.15
part ding_lo 1.2 sine 1047 -- fade l 0.005 1.2 1.15
mix ding_first 0.6 ding_hi 0.2 ding_hi2
silence ding_gap 0.25
join ding_second_late ding_gap ding_lo
sox -R -G "$tmp/ding_second_late.wav" "$tmp/ding_second.wav" trim 0 1.2
mix elevator_arrive 1 ding_first 0.6 ding_second
ship elevator_arrive ElevatorArrive elevator_arrive

# The monster's growl: a rough throat falling in pitch.
part growl_throat 1.6 sawtooth 62-44 -- tremolo 31 80 lowpass 700
part growl_breath 1.6 brownnoise -- lowpass 500 tremolo 9 60
mix growl_mix 0.7 growl_throat 0.6 growl_breath
sox -R -G "$tmp/growl_mix.wav" "$tmp/monster_growl.wav" overdrive 12 fade q 0.15 1.6 0.4
ship monster_growl MonsterGrowl monster_growl

# The monster's tread: one heavy, dragging step (played again per step).
part tread_thud 0.6 sine 55-32 -- fade q 0.005 0.6 0.5
part tread_drag 0.6 brownnoise -- lowpass 200 fade q 0.05 0.6 0.4
mix monster_steps 0.9 tread_thud 0.6 tread_drag
ship monster_steps MonsterSteps monster_steps

# The monster dies: a scream rising, then collapsing into a long low groan.
part death_scream 2.5 sawtooth 90-240 -- tremolo 23 70 lowpass 1200 fade q 0.1 2.5 1.6
part death_groan 2.5 sawtooth 70-28 -- tremolo 11 60 lowpass 400 fade q 0.6 2.5 1
part death_breath 2.5 brownnoise -- lowpass 300 fade q 0.1 2.5 1.5
mix death_mix 0.5 death_scream 0.6 death_groan 0.4 death_breath
sox -R -G "$tmp/death_mix.wav" "$tmp/monster_death.wav" overdrive 10 reverb 40
ship monster_death MonsterDeath monster_death

# UI click: a short dry tick.
part ui_click 0.06 square 1800 -- lowpass 4000 fade q 0.001 0.06 0.05
ship ui_click UiClick ui_click

# Key picked up: two bright notes, a little jingle.
part key_a 0.25 pluck 1568 -- fade q 0 0.25 0.2
part key_b 0.3 pluck 2093 -- fade q 0 0.3 0.28
join key_pickup key_a key_b
ship key_pickup KeyPickup key_pickup

# A task done: a soft rising fifth.
part done_a 0.35 sine 523 -- fade q 0.01 0.35 0.2
part done_b 0.55 sine 784 -- fade q 0.01 0.55 0.45
join task_done done_a done_b
ship task_done TaskDone task_done

# A ventilation fan: a steady whirr with a slow beat, loops (3 s).
part fan_blade 3 sawtooth 100 -- lowpass 500 tremolo 8 30
part fan_air 3 pinknoise -- lowpass 1200 highpass 200
mix fan_mix 0.4 fan_blade 0.5 fan_air
sox -R -G "$tmp/fan_mix.wav" "$tmp/fan_hum.wav" fade q 0.05 3 0.05
ship fan_hum FanHum fan_hum

# One typed letter: a tiny mechanical tick.
part type_tick 0.04 whitenoise -- highpass 2000 fade q 0.001 0.04 0.035
ship type_tick TypeTick type_tick

# Failure sting: a low minor fall into a rumble.
part fail_tone 2 sawtooth 220-104 -- lowpass 900 tremolo 6 40 fade q 0.02 2 1
part fail_minor 2 sawtooth 262-123 -- lowpass 700 fade q 0.02 2 1
part fail_rumble 2 brownnoise -- lowpass 150 fade q 0.3 2 1
mix fail_mix 0.5 fail_tone 0.35 fail_minor 0.5 fail_rumble
sox -R -G "$tmp/fail_mix.wav" "$tmp/fail.wav" reverb 50
ship fail Fail fail

# Win sting: a rising major arpeggio that rings out.
part win_1 0.25 pluck 392 -- fade q 0 0.25 0.1
part win_2 0.25 pluck 494 -- fade q 0 0.25 0.1
part win_3 0.25 pluck 587 -- fade q 0 0.25 0.1
part win_4 1.25 pluck 784 -- fade q 0 1.25 1
join win_arp win_1 win_2 win_3 win_4
part win_pad 2 sine 392 -- fade q 0.5 2 1
mix win_mix 0.8 win_arp 0.25 win_pad
sox -R -G "$tmp/win_mix.wav" "$tmp/win.wav" reverb 40
ship win Win win
