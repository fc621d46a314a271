# Reads a public header as the reference generator sees it: the headers keep plain `//`
# comments, and this turns them into documentation comments on the way in, without moving a
# line, so that the generator's messages name the header's own line numbers.
# - The comment block at the top documents the file (repeated at the end with @file).
# - A block of whole-line comments documents the declaration below it; when several
#   declarations follow it with no blank line between (a family such as PutSpriteTint and its
#   Clip and Key forms), the block documents each of them.
# - A comment after a member or a value on its line documents that one.
BEGIN { at_top = 1; comments = 0; run = 0; file_lines = 0 }

function braces(line,    opened, closed) {
  opened = gsub(/\{/, "{", line)
  closed = gsub(/\}/, "}", line)
  return opened - closed
}

function trailing(line) {
  if (line ~ /[;,{][ \t]*\/\/([^\/]|$)/) sub(/[ \t]*\/\/ ?/, " ///< ", line)
  return line
}

# Prints the comment block and the declarations after it, each of the later ones led by the
# block's text on its own first line.
function flush(    i, text, depth, starts) {
  text = ""
  for (i = 1; i <= comments; i++) {
    line = comment[i]
    sub(/^[ \t]*\/\/\/ ?/, "", line)
    gsub(/\*\//, "* /", line)
    text = text (i > 1 ? " " : "") line
  }
  for (i = 1; i <= comments; i++) print comment[i]
  depth = 0; starts = 0
  for (i = 1; i <= run; i++) {
    if (depth == 0 && starts > 0 && comments > 0 && code[i] ~ /^[ \t]*[A-Za-z_]/) {
      code[i] = "/** " text " */ " code[i]
    }
    if (depth == 0) starts++
    print code[i]
    depth += braces(code[i])
    # A declaration that goes on over lines (its arguments) is still the same one.
    if (depth == 0 && code[i] !~ /[;}][ \t]*(\/\/\/<.*)?(\/\*.*\*\/)?$/) depth = 0.5
    else if (depth == 0.5 && code[i] ~ /[;}][ \t]*(\/\/\/<.*)?$/) depth = 0
  }
  comments = 0; run = 0
}

at_top && /^\/\// {
  file_text[++file_lines] = $0
  sub(/^\/\/ ?/, "", file_text[file_lines])
  print
  next
}
{ at_top = 0 }

/^[ \t]*\/\/([^\/]|$)/ {
  if (run > 0) flush()
  sub(/\/\//, "///")
  comment[++comments] = $0
  next
}

comments > 0 && /[^ \t]/ && !/^[ \t]*(#|\}|public:|private:|protected:)/ {
  code[++run] = trailing($0)
  next
}

{
  if (comments > 0 || run > 0) flush()
  print trailing($0)
}

END {
  flush()
  if (file_lines > 0) {
    print "/// @file"
    for (i = 1; i <= file_lines; i++) print "/// " file_text[i]
  }
}
