# What the web build's scripts need before they run emcc. Sourced, not run:
#
#   source "$root/scripts/lib/web_env.sh"
#
# Debian's emcc runs its JavaScript tools with the node on the PATH, which may be another
# than Debian's and then does not look in Debian's folder of node modules, where acorn is:
# NODE_PATH names that folder.
for folder in /usr/share/nodejs /usr/lib/nodejs; do
  if [ -d "$folder/acorn" ]; then
    export NODE_PATH="$folder${NODE_PATH:+:$NODE_PATH}"
    break
  fi
done
if ! command -v emcc >/dev/null 2>&1 || ! command -v node >/dev/null 2>&1; then
  echo "the web build needs emcc and node: run scripts/setup.sh" >&2
  exit 1
fi
