#!/usr/bin/env bash
# Builds one runtime asset from one source. Called by the content build, one
# call per output file:
#
#   make-asset.sh picture SOURCE.svg OUTPUT.png ZOOM
#   make-asset.sh speech  SOURCE.txt OUTPUT.mp3 SYNTHESISER VOICE PACE SPEAK_WORDS
#   make-asset.sh sound   SOURCE.recipe OUTPUT.mp3
#   make-asset.sh copy    SOURCE OUTPUT
#   make-asset.sh thumbnail PAGE.png|- OUTPUT.png NUMBER   (- : no art yet, a numbered card)
#
# The output is written under a temporary name beside it and renamed into place
# only when the tool succeeded and the result is not empty, so a failed step
# never leaves an empty or half-written asset behind. Every failure names the
# output and its source.
#
# A picture is drawn by rsvg-convert (with the art kit's filters when it uses
# them), gets the finish its root element names (data-finish="scene": paper
# grain; "figure": light, shade and grain; none by default) and is stored in 256
# colours when that keeps it close (docs/content.md).
#
# Every sound is brought to the loudness of its kind (EBU R128, measured by
# ffmpeg's ebur128 filter; the targets below, explained in docs/content.md)
# with its true peak at most -1 dBTP after encoding. Narration, effects and
# interface sounds lose their leading and trailing silence (effects and
# interface sounds keep none before them); music loops keep their exact length. A narration also gets its read-along timings beside it
# (OUTPUT with .json for .mp3).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# sox in repeatable mode: noise and dither come out the same on every build.
export SOX_OPTS="-R"
kind="${1:-}"
src="${2:-}"
out="${3:-}"

# A failed step also removes the output of an earlier build, so that nothing
# out of date stays in place looking current.
fail() {
  echo "content: cannot build ${out} from ${src}: $*" >&2
  [ -z "$out" ] || rm -f "$out"
  exit 1
}

[ -n "$kind" ] && [ -n "$src" ] && [ -n "$out" ] || {
  echo "usage: make-asset.sh picture|speech|sound|copy|thumbnail SOURCE OUTPUT [ARGS]" >&2
  exit 2
}
numbered_card=false
[ "$kind" = thumbnail ] && [ "$src" = - ] && numbered_card=true
$numbered_card || [ -f "$src" ] || fail "source file missing"

need() {
  command -v "$1" >/dev/null 2>&1 || fail "tool '$1' not found (scripts/setup installs it)"
}

mkdir -p "$(dirname "$out")"
work="$(mktemp -d "${TMPDIR:-/tmp}/vesu-content.XXXXXX")"
partial="$(dirname "$out")/.$(basename "$out").partial"
trap 'rm -rf "$work"; rm -f "$partial" ${json_partial:+"$json_partial"}' EXIT

log="$work/tool.log"
json_partial=""
run() {
  if ! "$@" >"$log" 2>&1; then
    sed 's/^/    /' "$log" >&2
    fail "'$1' failed"
  fi
}

# Loudness targets in LUFS: integrated loudness, or for sounds shorter than
# 0.4 s (which the standard's gating cannot measure) the momentary maximum
# with the sound followed by silence.
readonly TARGET_NARRATION=-16 TARGET_MUSIC=-30 TARGET_EFFECT=-20 TARGET_INTERFACE=-23
readonly CEILING_DBTP=-2.0 CEILING_ENCODED_DBTP=-1.2 SHORT_SECONDS=0.4
# Silence kept before and after a trimmed sound, and what counts as silence.
# Effects and interface sounds answer a touch, so they keep none before.
readonly LEAD_SECONDS=0.04 TAIL_SECONDS=0.08 SILENCE_DB=-45

calc() { awk "BEGIN { printf \"%.4f\", $1 }"; }
seconds_of() { soxi -D "$1"; }

# loudness FILE SHORT : prints "LOUDNESS TRUE_PEAK" as ffmpeg's ebur128 filter
# measures them; SHORT=1 gives the momentary maximum in place of the integrated
# loudness.
loudness() {
  local file="$1" short="$2" filter="ebur128=peak=true:framelog=info"
  [ "$short" = 1 ] && filter="apad=pad_dur=0.5,$filter"
  ffmpeg -nostdin -hide_banner -nostats -i "$file" -af "$filter" -f null - 2>&1 | awk -v short="$short" '
    / M:/ { for (k = 1; k <= NF; k++) if ($k ~ /^M:/) {
              v = ($k == "M:") ? $(k + 1) : substr($k, 3)
              if (v != "nan" && (m == "" || v + 0 > m + 0)) m = v } }
    /Integrated loudness:/ { g = 1 }
    g && / I:/ && i == "" { i = $2 }
    /True peak:/ { p = 1 }
    p && /Peak:/ && tp == "" { tp = $2 }
    END { print (short == 1 ? m : i), tp }'
}

is_short() { awk -v d="$(seconds_of "$1")" -v s="$SHORT_SECONDS" 'BEGIN { print (d < s) ? 1 : 0 }'; }

# level IN OUT TARGET : IN at TARGET LUFS with its true peak at most
# CEILING_DBTP, written as 32-bit float. A sound whose peaks stand far above
# its loudness is limited (ffmpeg's alimiter) rather than left quieter.
level() {
  local in="$1" out="$2" target="$3" short value tp gain pass
  short="$(is_short "$in")"
  run sox "$in" -e floating-point -b 32 "$work/level_0.wav"
  for pass in 1 2 3 4; do
    read -r value tp < <(loudness "$work/level_0.wav" "$short")
    case "$value" in ''|*inf*|nan) fail "no loudness to measure (silent?)" ;; esac
    gain="$(calc "$target - ($value)")"
    if awk -v g="$gain" -v t="$tp" -v c="$CEILING_DBTP" 'BEGIN { exit !(g < 0.2 && g > -0.2 && t <= c) }'; then
      break
    fi
    run sox "$work/level_0.wav" -e floating-point -b 32 "$work/level_1.wav" gain "$gain"
    if awk -v t="$tp" -v g="$gain" -v c="$CEILING_DBTP" 'BEGIN { exit !(t + g > c) }'; then
      run ffmpeg -nostdin -v error -y -i "$work/level_1.wav" -c:a pcm_f32le \
        -af "alimiter=limit=$(calc "10 ^ (($CEILING_DBTP - 0.7) / 20)"):level=false:latency=true:attack=2:release=60" \
        "$work/level_2.wav"
      mv -f "$work/level_2.wav" "$work/level_0.wav"
    else
      mv -f "$work/level_1.wav" "$work/level_0.wav"
    fi
  done
  # Still above the ceiling after the passes: lower it (a little below target).
  read -r value tp < <(loudness "$work/level_0.wav" "$short")
  gain="$(awk -v t="$tp" -v c="$CEILING_DBTP" 'BEGIN { printf "%.2f", (t > c) ? c - t : 0 }')"
  run sox "$work/level_0.wav" -e floating-point -b 32 "$out" gain "$gain"
}

# trim IN OUT LEAD : IN without its leading and trailing silence, keeping LEAD
# seconds before and TAIL_SECONDS after, with a fade at each cut (a few
# milliseconds; a fraction of one before a sound that keeps no lead, so it
# is not quiet for longer than a click would need).
trim() {
  local fade_in=0.003
  [ "$3" = 0 ] && fade_in=0.0005
  # Two passes: after silence sox no longer knows the length, and the fade needs it.
  run sox "$1" "$work/trim_cut.wav" silence 1 0.005 "${SILENCE_DB}d" reverse silence 1 0.005 "${SILENCE_DB}d" reverse
  run sox "$work/trim_cut.wav" "$2" fade q "$fade_in" -0 0.012 pad "$3" "$TAIL_SECONDS"
}

# onset FILE : seconds before FILE first comes within 30 dB of its own peak.
onset() {
  run sox "$1" "$work/onset_norm.wav" gain -n 0
  run sox "$work/onset_norm.wav" "$work/onset_cut.wav" silence 1 0.001 -30d
  calc "$(seconds_of "$work/onset_norm.wav") - $(seconds_of "$work/onset_cut.wav")"
}

# encode WAV BITRATE : lame with the settings of each kind of sound (narration
# and effects mono, music stereo; a constant bit rate keeps frame-header
# durations exact), into the partial output. The encoder can raise the true
# peak a little; a result above CEILING_ENCODED_DBTP is encoded again lower.
encode() {
  local wav="$1" bitrate="$2" short tp excess
  need lame
  short="$(is_short "$wav")"
  run sox "$wav" -b 16 "$work/encode_in.wav"
  run lame --quiet --noreplaygain -b "$bitrate" "$work/encode_in.wav" "$partial"
  read -r _ tp < <(loudness "$partial" "$short")
  excess="$(awk -v t="$tp" -v c="$CEILING_ENCODED_DBTP" 'BEGIN { printf "%.2f", (t > c) ? t - c + 0.2 : 0 }')"
  if [ "$excess" != "0.00" ]; then
    run sox "$wav" -b 16 "$work/encode_in.wav" gain "-$excess"
    run lame --quiet --noreplaygain -b "$bitrate" "$work/encode_in.wav" "$partial"
  fi
}

# trimmed_and_levelled IN OUT TARGET LEAD : trim, level, and trim what the new
# level turned into silence, keeping LEAD seconds before.
trimmed_and_levelled() {
  trim "$1" "$work/tl_trimmed.wav" "$4"
  level "$work/tl_trimmed.wav" "$work/tl_levelled.wav" "$3"
  trim "$work/tl_levelled.wav" "$2" "$4"
}

# with_art_kit SOURCE OUT: the source with the art kit's definitions added
# before its closing tag.
with_art_kit() {
  perl -0pe 'BEGIN { local $/; open my $k, "<", $ENV{KIT} or die; $kit = <$k> } s#</svg>\s*\z#$kit</svg>\n#' "$1" >"$2" \
    || fail "cannot add the art kit"
}
export KIT="$here/art-kit.svg"

# finish_of SOURCE: the finish the picture asks for in its root element
# (data-finish="scene" or "figure"), else none.
finish_of() {
  local finish
  finish="$(tr '\n' ' ' <"$1" | sed -n 's/.*<svg[^>]*data-finish="\([a-z]*\)".*/\1/p')"
  echo "${finish:-none}"
}

# png_size PNG: its width and height in pixels, from the header.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}

# finished KIND ZOOM: plain.png under the finish-KIND.svg.in layer, at the
# picture's own size, into finished.png.
finished() {
  local pixel_width pixel_height
  read -r pixel_width pixel_height < <(png_size "$work/plain.png")
  sed -e "s/@PXW@/$pixel_width/g" -e "s/@PXH@/$pixel_height/g" \
      -e "s/@W@/$(awk -v p="$pixel_width" -v z="$2" 'BEGIN { print p / z }')/g" \
      -e "s/@H@/$(awk -v p="$pixel_height" -v z="$2" 'BEGIN { print p / z }')/g" \
      "$here/finish-$1.svg.in" >"$work/finish.svg"
  run rsvg-convert --format=png --output="$work/finished.png" "$work/finish.svg"
}

# quantised IN OUT: the picture in at most 256 colours when that keeps it close
# to the original (pngquant's quality 80 at least), else as it is. Decoded, the
# book holds it as RGBA either way; only the download and the package shrink.
quantised() {
  if ! pngquant --quality=80-100 --speed=1 --strip --force --output "$2" "$1" >"$log" 2>&1; then
    cp "$1" "$2" || fail "copy failed"
  fi
}

case "$kind" in
  picture)
    zoom="${4:-1}"
    need rsvg-convert
    need pngquant
    drawn="$src"
    if grep -q 'url(#kit-' "$src"; then
      drawn="$work/drawn.svg"
      with_art_kit "$src" "$drawn"
    fi
    run rsvg-convert --format=png --zoom="$zoom" --output="$work/plain.png" "$drawn"
    finish="$(finish_of "$src")"
    case "$finish" in
      none) cp "$work/plain.png" "$work/finished.png" ;;
      scene|figure) finished "$finish" "$zoom" ;;
      *) fail "unknown finish '$finish' (scene, figure or none)" ;;
    esac
    quantised "$work/finished.png" "$partial"
    ;;
  speech)
    synthesiser="${4:?synthesiser}"
    voice="${5:?voice}"
    pace="${6:?pace}"
    speak_words="${7:?speak-words tool}"
    need sox
    need ffmpeg
    grep -q '[[:alpha:]]' "$src" || fail "story text is empty"
    # What the synthesiser reads: the spoken form beside the text when there
    # is one (interjections as they sound), else the text itself.
    spoken="${src%.txt}.say"
    [ -f "$spoken" ] || spoken="$src"
    case "$synthesiser" in
      festival)
        need festival
        run festival -b "(set! vesu-args (list \"$spoken\" \"$work/raw.wav\" \"$work/raw.words\" \"$pace\"))" \
          "$here/festival-words.scm"
        ;;
      espeak-ng)
        run "$speak_words" speak "$voice" "$pace" "$spoken" "$work/raw.wav" "$work/raw.words"
        ;;
      *) fail "unknown synthesiser '$synthesiser'" ;;
    esac
    # One steady level, gently compressed so that the voice stands above the
    # music that keeps playing under it.
    run sox "$work/raw.wav" -r 44100 "$work/voice.wav" highpass 80 compand 0.02,0.2 6:-70,-60,-20 -8 -90 0.05
    trimmed_and_levelled "$work/voice.wav" "$work/final.wav" "$TARGET_NARRATION" "$LEAD_SECONDS"
    encode "$work/final.wav" 64
    # The timings count from the start of the file as a player decodes it
    # (ffmpeg, like the phone's player, drops the encoder's delay).
    run ffmpeg -nostdin -v error -y -i "$partial" "$work/decoded.wav"
    shift_seconds="$(calc "$(onset "$work/decoded.wav") - $(onset "$work/raw.wav")")"
    json_partial="$(dirname "$out")/.$(basename "${out%.mp3}").json.partial"
    run "$speak_words" timings "$src" "$work/raw.words" "$shift_seconds" "$(seconds_of "$work/decoded.wav")" \
      "$json_partial"
    ;;
  sound)
    need sox
    recipe_dir="$(cd "$(dirname "$src")" && pwd)"
    # The recipe runs in a subshell with the synthesis helpers loaded; it must
    # leave its result in $WAV.
    if ! (
      export WORK="$work" WAV="$work/final.wav" RECIPE_DIR="$recipe_dir"
      cd "$work"
      # shellcheck source=tools/content/synth-lib.sh
      source "$here/synth-lib.sh"
      # shellcheck disable=SC1090
      source "$src"
      [ -s "$WAV" ] || { echo "recipe left no sound in \$WAV" >&2; exit 1; }
    ) >"$log" 2>&1; then
      sed 's/^/    /' "$log" >&2
      fail "recipe failed"
    fi
    need ffmpeg
    case "$(basename "$(dirname "$src")")" in
      music)
        # A constant gain keeps the loop's length and its seam.
        level "$work/final.wav" "$work/levelled.wav" "$TARGET_MUSIC"
        encode "$work/levelled.wav" 128
        ;;
      ui)
        trimmed_and_levelled "$work/final.wav" "$work/levelled.wav" "$TARGET_INTERFACE" 0
        encode "$work/levelled.wav" 96
        ;;
      *)
        trimmed_and_levelled "$work/final.wav" "$work/levelled.wav" "$TARGET_EFFECT" 0
        encode "$work/levelled.wav" 96
        ;;
    esac
    ;;
  copy)
    cp "$src" "$partial" || fail "copy failed"
    ;;
  thumbnail)
    number="${4:?page number}"
    need rsvg-convert
    # The frame is drawn around the page's picture copied beside it (rsvg-convert
    # reads pictures next to the file only), or around a numbered card.
    if $numbered_card; then
      sed "s/@NUMBER@/$number/" "$here/thumbnail-card.svg.in" >"$work/picture.svg.part"
    else
      cp "$src" "$work/page.png" || fail "copy failed"
      echo '<image x="-58.140625" y="14" width="576.28125" height="324" xlink:href="page.png"/>' >"$work/picture.svg.part"
    fi
    sed -e "/@PICTURE@/{r $work/picture.svg.part" -e 'd}' "$here/thumbnail-frame.svg.in" >"$work/thumbnail.svg"
    run rsvg-convert --format=png --output="$work/thumbnail.png" "$work/thumbnail.svg"
    need pngquant
    quantised "$work/thumbnail.png" "$partial"
    ;;
  *)
    fail "unknown kind '$kind'"
    ;;
esac

[ -s "$partial" ] || fail "the tool wrote nothing"
if [ -n "$json_partial" ]; then
  [ -s "$json_partial" ] || fail "no read-along timings were written"
  mv -f "$json_partial" "${out%.mp3}.json"
fi
mv -f "$partial" "$out"
