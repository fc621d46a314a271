# The runnable parts of the README and the manual's pages, as one shell script. Sourced, not
# run:
#
#   source "$root/scripts/lib/readme.sh"
#   readme_script PAGE.md... >commands.sh           # every group of each page, pages in order
#   README_GROUPS="demo" readme_script PAGE.md...    # only the groups named
#
# In a page, a fenced block is runnable when the line just above its opening fence is
#   <!-- run GROUP -->          a shell block whose commands run as they are written
#   <!-- file GROUP PATH -->    a block whose text is written to PATH before what follows runs
# The script keeps the README's order, stops at the first command that fails, and echoes each
# command before it runs.

readme_script() {
  echo "set -euo pipefail"
  echo "set -x"
  awk -v groups=" ${README_GROUPS:-} " '
    function wanted(group) { return groups == "  " || index(groups, " " group " ") > 0 }
    !fence && /^<!-- run [^ ]+ -->$/ { kind = "run"; group = $3; next }
    !fence && /^<!-- file [^ ]+ [^ ]+ -->$/ { kind = "file"; group = $3; path = $4; next }
    !fence && /^```/ {
      fence = 1
      take = kind != "" && wanted(group)
      if (take && kind == "file") {
        print "mkdir -p \"$(dirname \"" path "\")\""
        print "cat >\"" path "\" <<'\''README_BLOCK_END'\''"
      }
      next
    }
    fence && /^```$/ {
      if (take && kind == "file") print "README_BLOCK_END"
      fence = 0; take = 0; kind = ""
      next
    }
    fence && take { print; next }
    { kind = "" }
  ' "$@"
}
