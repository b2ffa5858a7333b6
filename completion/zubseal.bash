# bash completion for zubseal: options, the file to seal, and the EXEC=,
# EXECMSG= and HINT= keywords after it. Installed as
# share/bash-completion/completions/zubseal.

# The words of the line up to the cursor, split at blanks only (bash also
# splits at '='), with the word being completed last.
_zub_line_words() {
    local line=${COMP_LINE:0:COMP_POINT}
    read -ra _zub_words <<<"$line"
    [[ $line == *[[:blank:]] || -z $line ]] && _zub_words+=("")
}

# COMPREPLY from candidates for the word `cur`, as bash wants it when that
# word holds '=': only the part after the last '='.
_zub_reply() {
    local cur=$1 candidate
    shift
    COMPREPLY=()
    for candidate in "$@"; do
        [[ $candidate == "$cur"* ]] || continue
        [[ $cur == *=* ]] && candidate=${candidate#"${cur%=*}="}
        COMPREPLY+=("$candidate")
    done
}

_zub_files() {
    mapfile -t COMPREPLY < <(compgen -f -- "$1")
    compopt -o filenames 2>/dev/null
}

_zubseal() {
    local _zub_words
    COMPREPLY=()
    _zub_line_words
    local n=${#_zub_words[@]}
    local cur=${_zub_words[n - 1]} prev=${_zub_words[n - 2]:-}
    case $prev in
        --password-file | --out) _zub_files "$cur"; return ;;
    esac
    if [[ $cur == -* ]]; then
        _zub_reply "$cur" --password-file --out --yes --help --version --
        return
    fi
    # FILE first, then the phrase unless it comes from a file, then keywords.
    local i positional=0 phrase=1 options=1
    for ((i = 1; i < n - 1; ++i)); do
        case ${_zub_words[i]} in
            --password-file) phrase=0; ((++i)) ;;
            --out) ((++i)) ;;
            --) options=0 ;;
            -*) ((options)) || ((++positional)) ;;
            *) ((++positional)) ;;
        esac
    done
    if ((positional == 0)); then
        _zub_files "$cur"
    elif ((positional > phrase)); then
        _zub_reply "$cur" EXEC=ON EXEC=OFF EXECMSG=ON EXECMSG=OFF HINT=
        # HINT= wants its text right after the '='.
        [[ ${COMPREPLY[*]} == *= ]] && compopt -o nospace 2>/dev/null
    fi
    return 0
}
complete -F _zubseal zubseal
