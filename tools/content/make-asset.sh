#!/usr/bin/env bash
# Builds one runtime asset from one source. Called by the content build, one
# call per output file:
#
#   make-asset.sh picture SOURCE.svg OUTPUT.png ZOOM
#   make-asset.sh speech  SOURCE.txt OUTPUT.mp3 VOICE SPEED
#   make-asset.sh sound   SOURCE.recipe OUTPUT.mp3
#   make-asset.sh copy    SOURCE OUTPUT
#   make-asset.sh thumbnail PAGE.png|- OUTPUT.png NUMBER   (- : no art yet, a numbered card)
#
# The output is written under a temporary name beside it and renamed into place
# only when the tool succeeded and the result is not empty, so a failed step
# never leaves an empty or half-written asset behind. Every failure names the
# output and its source.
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
trap 'rm -rf "$work"; rm -f "$partial"' EXIT

log="$work/tool.log"
run() {
  if ! "$@" >"$log" 2>&1; then
    sed 's/^/    /' "$log" >&2
    fail "'$1' failed"
  fi
}

# lame with the settings of each kind of sound: narration and effects mono,
# music stereo; a constant bit rate keeps frame-header durations exact.
encode_mp3() {
  local wav="$1" bitrate="$2"
  need lame
  run lame --quiet --noreplaygain -b "$bitrate" "$wav" "$partial"
}

case "$kind" in
  picture)
    zoom="${4:-1}"
    need rsvg-convert
    run rsvg-convert --format=png --zoom="$zoom" --output="$partial" "$src"
    ;;
  speech)
    voice="${4:?voice}"
    speed="${5:-140}"
    need espeak-ng
    need sox
    grep -q '[[:alpha:]]' "$src" || fail "story text is empty"
    run espeak-ng -v "$voice" -s "$speed" -g 4 -f "$src" -w "$work/raw.wav"
    # One steady level, gently compressed so that the voice stands above the
    # music that keeps playing under it; a short breath before and after.
    run sox "$work/raw.wav" -r 44100 "$work/voice.wav" \
      highpass 80 compand 0.02,0.2 6:-70,-60,-20 -8 -90 0.05 gain -n -1 pad 0.25 0.4
    encode_mp3 "$work/voice.wav" 64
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
    channels="$(soxi -c "$work/final.wav" 2>/dev/null || echo 1)"
    if [ "$channels" -ge 2 ]; then encode_mp3 "$work/final.wav" 128; else encode_mp3 "$work/final.wav" 96; fi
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
    run rsvg-convert --format=png --output="$partial" "$work/thumbnail.svg"
    ;;
  *)
    fail "unknown kind '$kind'"
    ;;
esac

[ -s "$partial" ] || fail "the tool wrote nothing"
mv -f "$partial" "$out"
