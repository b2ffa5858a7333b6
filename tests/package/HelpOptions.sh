# shellcheck shell=bash
# What a program's --help lists, for the tests that hold the manual pages and
# the completions to it. Sourced.

# The options and keywords of the help's option lines ("  --out PATH",
# "  EXEC=ON|OFF", "  --"), one a line: --out, EXEC=, --.
help_options() {  # program
  "$1" --help | sed -n -E 's/^  (--?[a-z][a-z-]*|--|[A-Z]+=).*/\1/p' | sort -u
}

# The exit statuses the help names ("Exit status: 0 sealed, 1 bad ..."), one a line.
help_exit_statuses() {  # program
  "$1" --help | sed -n '/^Exit status:/,$p' | tr '\n' ' ' |
    grep -o -E '(: |, )[0-9]+ ' | grep -o -E '[0-9]+' | sort -u
}
