# bash completion for zubseal: options, the file to seal, and the EXEC=,
# EXECMSG= and HINT= keywords after the file and phrase. Built on the
# bash-completion package's helpers, which take the words as bash quotes
# them. Installed as share/bash-completion/completions/zubseal.

_zubseal() {
    local cur prev words cword split
    # '=' stays inside a word: a keyword is one token, and --out=F splits
    # into the option and its value.
    _init_completion -s -n = || return

    case $prev in
        -o | --out | --password-file)
            _filedir
            return
            ;;
        --name)
            return  # free text: the name stored for standard input
            ;;
        --kdf-iterations)
            mapfile -t COMPREPLY < <(compgen -W '600000' -- "$cur")
            return
            ;;
    esac
    $split && return

    # A keyword's value; keywords ignore case and may start with / or -.
    local upper=${cur^^}
    if [[ $upper == ?([-/])@(EXEC|EXECMSG)=* ]]; then
        mapfile -t COMPREPLY < <(compgen -W 'ON OFF' -- "${upper#*=}")
        return
    elif [[ $upper == ?([-/])HINT=* ]]; then
        return
    fi

    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '-o --out -y --yes -q --quiet --password-file --name
            --verbose --no-program --classic --kdf-iterations -h --help -V --version --' -- "$cur")
        return
    fi

    # FILE first, then the phrase unless it comes from a file, then keywords.
    local i word positional=0 phrase=1 options=1
    for ((i = 1; i < cword; i++)); do
        word=${words[i]}
        # Keywords are taken before the options, wherever they stand.
        upper=${word^^}
        [[ ${upper#[\"\']} == ?([-/])@(EXEC|EXECMSG|HINT)=* ]] && continue
        if ((options)); then
            case $word in
                --) options=0; continue ;;
                --password-file) phrase=0; ((i++)); continue ;;
                --password-file=*) phrase=0; continue ;;
                -o | --out | --name | --kdf-iterations) ((i++)); continue ;;
                -*([!o-])o) ((i++)); continue ;;  # short options ending in -o
                -?*) continue ;;
            esac
        fi
        ((positional++))
    done

    if ((positional == 0)); then
        _filedir
    elif ((positional > phrase)); then
        mapfile -t COMPREPLY < <(compgen -W 'EXEC=ON EXEC=OFF EXECMSG=ON EXECMSG=OFF HINT=' -- "$cur")
        # HINT= wants its text right after the '='.
        [[ ${#COMPREPLY[@]} == 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
    fi
    return 0
}
complete -F _zubseal zubseal
