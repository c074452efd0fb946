#!/usr/bin/env bash
# Reads every #include "..." of the program and fails on one that goes up a floor,
# or sideways into another room where no header is meant for it.
#
#   frontend/ (sdl, headless, batch...)   6
#   app/                                  5
#   tools/ ansi/ text/                    4   rooms side by side
#   ui/                                   3
#   core/                                 2
#   platform/                             1
#   formats/                              0   pure codecs: no machine, files or clock
#
# The start-up pictures' drawer (assets/) stands on the formats, the platform and
# core only. The program (core up to app) never includes SDL, and reads the clock
# or opens a file only through the platform.
set -euo pipefail
cd "$(dirname "$0")/.."

# Headers of one command room meant for the others on its floor. Each room is a
# library of its own, and these arrows must not run in a circle: ansi stands on
# text (the AutoTag is edited in the text editor), text on neither of the others.
shared_sideways=(
  text/text_editor.h
)

# Headers of one front-end meant for the others: the window's pacer, and the
# import and open code the page runs for files dropped onto it.
shared_frontend=(
  frontend/sdl/pacer.h
  frontend/batch/arguments.h
  frontend/batch/import.h
  frontend/batch/open.h
  frontend/batch/picture_files.h
  frontend/batch/image_decoder.h
  frontend/batch/image_to_canvas.h
  frontend/batch/ansi_reader.h
)

is_shared_frontend() {
  local h
  for h in "${shared_frontend[@]}"; do
    [[ "$1" == "$h" ]] && return 0
  done
  return 1
}

floor_of() {
  case "$1" in
    formats) echo 0 ;;
    platform) echo 1 ;;
    core) echo 2 ;;
    ui) echo 3 ;;
    tools | ansi | text) echo 4 ;;
    app) echo 5 ;;
    frontend) echo 6 ;;
    *) echo -1 ;;
  esac
}

is_shared_sideways() {
  local h
  for h in "${shared_sideways[@]}"; do
    [[ "$1" == "$h" ]] && return 0
  done
  return 1
}

failures=0
complain() {
  echo "layers: $1" >&2
  failures=$((failures + 1))
}

check_file() {
  local file="$1" room="$2" floor="$3" frontend_room="${4:-}"
  local line target troom tfloor
  while IFS= read -r line; do
    target="${line#*\"}"
    target="${target%%\"*}"
    troom="${target%%/*}"
    [[ "$target" == */* ]] || continue  # a file of the same folder
    tfloor="$(floor_of "$troom")"
    if ((tfloor < 0)); then
      complain "$file includes $target, which is no floor of the program"
    elif ((tfloor > floor)); then
      complain "$file ($room) includes $target, a floor above"
    elif ((tfloor == floor)) && [[ "$troom" != "$room" ]] && ! is_shared_sideways "$target"; then
      complain "$file ($room) includes $target of the room beside it, not meant for it"
    elif [[ "$troom" == frontend && -n "$frontend_room" && "${target#frontend/}" == */* ]]; then
      # Headers at the front-ends' root are shared by all of them.
      local sub="${target#frontend/}"
      sub="${sub%%/*}"
      [[ "$sub" == "$frontend_room" ]] || is_shared_frontend "$target" ||
        complain "$file (frontend/$frontend_room) includes $target of another front-end"
    fi
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
}

while IFS= read -r file; do
  rel="${file#src/}"
  room="${rel%%/*}"
  floor="$(floor_of "$room")"
  if ((floor < 0)); then
    complain "$file is in no floor of the program"
    continue
  fi
  frontend_room=""
  if [[ "$room" == frontend ]]; then
    sub="${rel#frontend/}"
    [[ "$sub" == */* ]] && frontend_room="${sub%%/*}"
  fi
  check_file "$file" "$room" "$floor" "$frontend_room"
  if ((floor == 0)); then
    if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(SDL|chrono>|ctime>|fstream>|cstdio>|filesystem>|thread>|unistd\.h>|fcntl\.h>|sys/)' "$file" >/dev/null; then
      complain "$file (formats) touches the machine, files or the clock: codecs work on bytes in memory"
    fi
  fi
  if ((floor >= 2 && floor <= 5)); then
    if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(SDL|chrono>|ctime>|fstream>|thread>|unistd\.h>)' "$file" >/dev/null; then
      complain "$file ($room) uses the window, the clock or files directly, not through the platform"
    fi
  fi
done < <(find src -name '*.h' -o -name '*.cpp' | sort)

while IFS= read -r file; do
  while IFS= read -r line; do
    target="${line#*\"}"
    target="${target%%\"*}"
    [[ "$target" == */* ]] || continue
    case "${target%%/*}" in
      formats | platform | core) ;;
      *) complain "$file includes $target: the picture drawer uses only the formats, the platform and core" ;;
    esac
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(find assets -name '*.h' -o -name '*.cpp' | sort)

if ((failures > 0)); then
  echo "layers: $failures include(s) break the floor plan" >&2
  exit 1
fi
echo "layers: every include keeps to the floor plan"
