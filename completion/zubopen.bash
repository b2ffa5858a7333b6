# bash completion for zubopen: options and sealed files (.exe, any case).
# Installed as share/bash-completion/completions/zubopen.

_zubopen() {
    local line=${COMP_LINE:0:COMP_POINT} words
    read -ra words <<<"$line"
    [[ $line == *[[:blank:]] || -z $line ]] && words+=("")
    local n=${#words[@]}
    local cur=${words[n - 1]} prev=${words[n - 2]:-} path
    COMPREPLY=()
    case $prev in
        --password-file | --out)
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            compopt -o filenames 2>/dev/null
            return ;;
    esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '--password-file --out --yes --info --open --help --version' -- "$cur")
        return
    fi
    local paths
    mapfile -t paths < <(compgen -f -- "$cur")
    for path in "${paths[@]}"; do
        if [[ -d $path || ${path,,} == *.exe ]]; then
            COMPREPLY+=("$path")
        fi
    done
    compopt -o filenames 2>/dev/null
    return 0
}
complete -F _zubopen zubopen
