# bash completion for zubopen: options and one sealed file (a program, .exe,
# or the data alone, .zub, in any case) or a folder on the way to one. Built
# on the bash-completion package's helpers. Installed as share/bash-completion/completions/zubopen.

_zubopen() {
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        -o | --out | --password-file)
            _filedir
            return
            ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '-o --out -y --yes -q --quiet --password-file --info
            --json --test --open --verbose -h --help -V --version --' -- "$cur")
        return
    fi

    # One sealed file only.
    local i word options=1
    for ((i = 1; i < cword; i++)); do
        word=${words[i]}
        if ((options)); then
            case $word in
                --) options=0; continue ;;
                -o | --out | --password-file) ((i++)); continue ;;
                -*([!o-])o) ((i++)); continue ;;  # short options ending in -o
                -?*) continue ;;
            esac
        fi
        return 0
    done
    _filedir '@([eE][xX][eE]|[zZ][uU][bB])'
    return 0
}
complete -F _zubopen zubopen
