#!/usr/bin/env bash
# Checks the translators' template the build extracted (build/po/morlan.pot by
# default): a translation started from it compiles, and it holds the
# program's messages from every part of the window (the list, the menu, the
# categories and their columns, the export, the password dialog, plurals).
set -euo pipefail
template=${1:-build/po/morlan.pot}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
msginit --no-translator --locale=de_DE.UTF-8 --input="$template" --output-file="$work/de.po" 2>/dev/null
msgfmt --check --output-file="$work/de.mo" "$work/de.po"
for message in "Select a backup of your iOS device below to scan." "Show deleted items" "Check for Update" \
  "Call History" "Phone Number" "Nothing was ticked." "Select an output folder" "Wrong password. Please try again." \
  "Opening the encrypted backup…" "Update failed!Please check if the network is available." \
  "Copyright © %s %s. All rights reserved."; do
  grep -qF "msgid \"$message\"" "$template" || { echo "$template lacks \"$message\""; exit 1; }
done
grep -q '^msgid_plural ' "$template" || { echo "$template has no plural message"; exit 1; }
echo "$template: $(grep -c '^msgid "..*"' "$template") messages, a translation of it compiles"
