#!/usr/bin/env bash
# Builds the layer probes of tests/layers/ in a build tree: the probe of an include from a
# module below must build, each of an include from a module above or beside must fail for want
# of the header.
#
#   layer_probes_test.sh BUILD_DIR CMAKE
set -uo pipefail
build=$1 cmake=$2
failures=0
probe() {
  "$cmake" --build "$build" --target "layer_probe_$1" >"$build/layer_probe_$1.log" 2>&1
}
if ! probe core_uses_platform; then
  echo "FAILED: the core cannot include the platform below it:" >&2
  tail -n 20 "$build/layer_probe_core_uses_platform.log" >&2
  failures=$((failures + 1))
fi
for refused in core_uses_display images_use_text draw_uses_files; do
  if probe "$refused"; then
    echo "FAILED: layer_probe_$refused built" >&2
    failures=$((failures + 1))
  elif ! grep -q "No such file or directory" "$build/layer_probe_$refused.log"; then
    echo "FAILED: layer_probe_$refused failed for another reason than the missing header:" >&2
    tail -n 20 "$build/layer_probe_$refused.log" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "an include of a module below builds; those of modules above or beside do not"
