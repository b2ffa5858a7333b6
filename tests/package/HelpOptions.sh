# shellcheck shell=bash
# What a program's --help lists, for the tests that hold the manual pages and
# the completions to it. Sourced.

# The option and keyword words of a line's first column, one a line: "-o,
# --out PATH" gives -o and --out, "EXEC=ON|OFF" gives EXEC=, "--" itself.
option_words() {
  awk '{
    n = split($0, words, /[ ,]+/)
    for (i = 1; i <= n; i++) {
      w = words[i]
      if (w ~ /^--?[a-zA-Z][a-zA-Z-]*$/ || w == "--") print w
      else if (w ~ /^[A-Z]+=/) { sub(/=.*/, "=", w); print w }
    }
  }'
}

# The options and keywords of the help's option lines ("  -o, --out PATH",
# "      --name NAME", "  EXEC=ON|OFF", "  --"), one a line.
help_options() {  # program
  "$1" --help | grep -E '^ {2,6}(-|[A-Z]+=)' | sed -E 's/^ +//; s/  .*//' | option_words | sort -u
}

# The exit statuses the help names ("Exit status: 0 sealed, 1 bad ..."), one a line.
help_exit_statuses() {  # program
  "$1" --help | sed -n '/^Exit status:/,$p' | tr '\n' ' ' |
    grep -o -E '(: |, )[0-9]+ ' | grep -o -E '[0-9]+' | sort -u
}
