# Helpers for sound recipes (assets/sounds/**/*.recipe). make-asset.sh loads
# this file, enters a fresh work folder and sources the recipe, which builds its
# sound from these helpers (or from plain sox calls) and leaves the result in
# $WAV. Every helper writes 44.1 kHz mono WAV unless it says otherwise.
#
# Notes are sox note names (C4, F#3, Bb5) or R for a rest; a note token may
# carry its length in beats after a colon ("E4:2"); a chord token joins its
# notes with commas ("C4,E4,G4:4").

RATE=44100

# gen OUT SOX_EFFECTS... : sox from nothing into OUT, mono.
gen() {
  local out="$1"
  shift
  sox -n -r "$RATE" -c 1 "$out" "$@"
}

seconds() { awk -v b="$1" -v t="$2" 'BEGIN { printf "%.4f", b * t }'; }

# The effect chain of one note of an instrument, printed as words.
instrument_chain() {
  local instrument="$1" dur="$2" note="$3"
  local rel
  rel="$(awk -v d="$dur" 'BEGIN { printf "%.4f", d * 0.85 }')"
  case "$instrument" in
    pluck) echo "synth $dur pluck $note gain -4" ;;
    bell) echo "synth $dur sine $note fade q 0.003 $dur $rel gain -3" ;;
    marimba) echo "synth $dur sine $note fade q 0.002 $dur $dur gain -2" ;;
    flute) echo "synth $dur sine $note tremolo 5.5 25 fade h 0.05 $dur 0.08 gain -4" ;;
    reed) echo "synth $dur square $note lowpass 1400 fade h 0.03 $dur 0.06 gain -12" ;;
    brass) echo "synth $dur sawtooth $note lowpass 1600 fade h 0.04 $dur 0.07 gain -10" ;;
    bass) echo "synth $dur triangle $note fade h 0.01 $dur 0.05 gain -2" ;;
    *) echo "unknown instrument $instrument" >&2; return 1 ;;
  esac
}

# melody OUT BEAT_SECONDS INSTRUMENT "NOTE[:BEATS] ..."
melody() {
  local out="$1" beat="$2" instrument="$3" notes="$4"
  local args=() tok note beats dur chain
  for tok in $notes; do
    note="${tok%%:*}"
    beats=1
    [ "$note" = "$tok" ] || beats="${tok#*:}"
    dur="$(seconds "$beats" "$beat")"
    [ ${#args[@]} -eq 0 ] || args+=(:)
    if [ "$note" = R ]; then
      args+=(synth "$dur" sine 0)
    else
      chain="$(instrument_chain "$instrument" "$dur" "$note")" || return 1
      # shellcheck disable=SC2206
      args+=($chain)
    fi
  done
  gen "$out" "${args[@]}"
}

# chords OUT BEAT_SECONDS WAVE "N,N,N:BEATS ..." : a soft held pad.
chords() {
  local out="$1" beat="$2" wave="$3" progression="$4"
  local tok notes beats dur n parts i=0 list=()
  for tok in $progression; do
    notes="${tok%%:*}"
    beats=1
    [ "$notes" = "$tok" ] || beats="${tok#*:}"
    dur="$(seconds "$beats" "$beat")"
    IFS=, read -r -a parts <<<"$notes"
    local synth_args=()
    for n in "${parts[@]}"; do synth_args+=("$wave" "$n"); done
    sox -r "$RATE" -c "${#parts[@]}" -n -c 1 "$WORK/chord_$i.wav" \
      synth "$dur" "${synth_args[@]}" remix - fade h 0.15 "$dur" 0.2 gain -6
    list+=("$WORK/chord_$i.wav")
    i=$((i + 1))
  done
  sox "${list[@]}" "$out"
}

# repeat_wav IN OUT TIMES : IN played TIMES times in a row.
repeat_wav() {
  local in="$1" out="$2" times="$3"
  sox "$in" "$out" repeat "$((times - 1))"
}

# mix OUT IN VOLUME [IN VOLUME ...] : the inputs played together.
mix() {
  local out="$1"
  shift
  local args=()
  while [ $# -gt 0 ]; do
    args+=(-v "$2" "$1")
    shift 2
  done
  sox -m "${args[@]}" "$out"
}

# at IN OUT SECONDS : IN delayed by SECONDS of silence.
at() { sox "$1" "$2" pad "$3"; }

# noise_burst OUT DURATION COLOUR [EFFECTS...] : white, pink or brown noise.
noise_burst() {
  local out="$1" dur="$2" colour="$3"
  shift 3
  gen "$out" synth "$dur" "${colour}noise" "$@"
}

# say OUT VOICE PITCH SPEED TEXT : a spoken line for a character, from espeak-ng.
# TEXT may hold espeak-ng phonemes in [[...]] (a hum "[[m'm::]]", not "Mmm").
say() {
  local out="$1" voice="$2" pitch="$3" speed="$4" text="$5"
  espeak-ng -v "$voice" -p "$pitch" -s "$speed" -w "$WORK/say_raw.wav" "$text"
  sox "$WORK/say_raw.wav" -r "$RATE" "$out" highpass 90
}

# finish IN [EFFECTS...] : the final level, with clean ends, into $WAV.
finish() {
  local in="$1"
  shift
  # Two passes: after reverb or echo sox no longer knows the length, and the
  # closing fade needs it.
  sox "$in" "$WORK/finish_wet.wav" "$@"
  sox "$WORK/finish_wet.wav" "$WAV" fade q 0.004 -0 0.006 gain -n -1
}

# finish_loop IN SECONDS [EFFECTS...] : a music loop of exactly SECONDS, stereo,
# with the reverb tail folded back onto the start so that the end runs on into
# the beginning without a gap. Music plays under the narration, which is not
# ducked, so it peaks at -16 dB.
finish_loop() {
  local in="$1" len="$2"
  shift 2
  sox "$in" "$WORK/loop_wet.wav" pad 0 3 "$@"
  sox "$WORK/loop_wet.wav" "$WORK/loop_body.wav" trim 0 "$len"
  sox "$WORK/loop_wet.wav" "$WORK/loop_tail.wav" trim "$len"
  sox -m "$WORK/loop_body.wav" "$WORK/loop_tail.wav" "$WORK/loop_folded.wav"
  sox "$WORK/loop_folded.wav" -c 2 "$WAV" gain -n -16
}

# scatter OUT SECONDS COUNT CLIP... : COUNT copies of the clips (taken in turn)
# at random moments within SECONDS. The recipe sets RANDOM first, so the same
# recipe always gives the same sound.
scatter() {
  local out="$1" len="$2" count="$3"
  shift 3
  local clips=("$@") parts=() i r offset
  for ((i = 0; i < count; i++)); do
    r=$RANDOM
    offset="$(awk -v r="$r" -v l="$len" 'BEGIN { printf "%.4f", r / 32768 * l }')"
    sox "${clips[$((i % ${#clips[@]}))]}" "$WORK/scatter_$i.wav" pad "$offset"
    parts+=("$WORK/scatter_$i.wav")
  done
  sox -m "${parts[@]}" "$WORK/scatter_mix.wav"
  sox "$WORK/scatter_mix.wav" "$out" pad 0 0.2 trim 0 "$len" gain -n -3
}

# join OUT IN... : the inputs one after another.
join() {
  local out="$1"
  shift
  sox "$@" "$out"
}
