#!/usr/bin/env bash
# Runs every runnable block of the README and of the manual's pages (docs/*.md, in the order
# of their names), each in its order, in a scratch clone of this checkout
# (its files as they are now, uncommitted changes included), with HOME a temporary folder so
# that what the README installs under $HOME stays there. Fails when a command fails, or when
# the commands leave a file behind that git would show as untracked. A page marks a block as
# runnable with a comment line above it (see scripts/lib/readme.sh).
#
#   scripts/check-readme.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
source "$root/scripts/lib/readme.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clone=$work/clone
mkdir -p "$clone" "$work/home"

# The scratch clone: the checkout's tracked and new files, committed in a repository of its own.
(cd "$root" && git ls-files -z --cached --others --exclude-standard --deduplicate |
  while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
  tar --null -T - -cf -) | tar -xf - -C "$clone"
git -C "$clone" init -q
git -C "$clone" add -A
git -C "$clone" -c user.name=check -c user.email=check@localhost commit -qm "scratch clone"

pages=("$clone/README.md" "$clone"/docs/*.md)
readme_script "${pages[@]}" >"$work/readme.sh"
echo "check-readme: $(grep -c '' "$work/readme.sh") lines of commands and files from the README and docs/"
if ! (cd "$clone" && HOME=$work/home bash "$work/readme.sh") >"$work/readme.log" 2>&1; then
  tail -40 "$work/readme.log" >&2
  echo "check-readme: a command of the README or docs/ FAILED (above)" >&2
  exit 1
fi
left=$(git -C "$clone" status --porcelain)
if [ -n "$left" ]; then
  echo "check-readme: the commands leave files that git does not ignore:" >&2
  echo "$left" >&2
  exit 1
fi
echo "check-readme: every runnable command of the README and docs/ works in a scratch clone"
