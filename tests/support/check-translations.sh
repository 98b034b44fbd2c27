#!/usr/bin/env bash
# Every text of the program in tr() has a finished German and French
# translation: lupdate scans the program's sources into copies of the .ts
# files (the sources are left alone) and no message may be left unfinished.
# Usage: check-translations.sh LUPDATE SOURCE_DIR
set -euo pipefail
lupdate=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

dirs=()
for d in shell document views platform package pagemodel; do dirs+=("$source_dir/$d"); done

status=0
for language in de fr; do
  ts=$work/quillmark_$language.ts
  cp "$source_dir/translations/quillmark_$language.ts" "$ts"
  if ! "$lupdate" -silent -locations none -I "$source_dir" -recursive "${dirs[@]}" -ts "$ts" >"$work/lupdate.log" 2>&1; then
    cat "$work/lupdate.log"
    echo "check-translations: lupdate failed for $language"
    exit 1
  fi
  # Every message in the file, and those without a finished translation
  # (new texts come in as unfinished, as do texts whose source changed).
  messages=$(grep -c '<message' "$ts" || true)
  unfinished=$(grep -c 'type="unfinished"' "$ts" || true)
  if [ "$messages" -eq 0 ]; then
    echo "check-translations: lupdate found no message for $language"
    status=1
  fi
  if [ "$unfinished" -ne 0 ]; then
    echo "check-translations: $unfinished of $messages $language messages are unfinished:"
    # The source line before each unfinished translation.
    grep -B2 'type="unfinished"' "$ts" | grep '<source>' | sed 's/^ */  /'
    status=1
  else
    echo "check-translations: all $messages $language messages are finished"
  fi
done
exit $status
