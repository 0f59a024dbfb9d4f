# bash completion for backupreader-cli: its commands and options, the
# backups under the root (as `list` names them, by the tool as it was typed,
# quoted for the shell) and the category names.

# A word as typed, without its quotes and backslashes (never evaluated).
_backupreader_cli_unquote()
{
    local word=${1//\'/}
    word=${word//\"/}
    printf '%s' "${word//\\/}"
}

_backupreader_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD - 1]}
    local command=${COMP_WORDS[1]} root= i operands=0
    if [ "$COMP_CWORD" -eq 1 ]; then
        COMPREPLY=($(compgen -W "list files scan timeline search diff unlock extract decrypt --help --version" -- "$cur"))
        return
    fi
    for ((i = 2; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
        --root) root=${COMP_WORDS[i + 1]}; ((i++)) ;;
        --deleted | --format | --from | --to | --kind) ((i++)) ;;
        -*) ;;
        *) ((operands++)) ;;
        esac
    done
    case $previous in
    --root) COMPREPLY=($(compgen -d -- "$cur")); return ;;
    --deleted) COMPREPLY=($(compgen -W "none recent all" -- "$cur")); return ;;
    --format)
        [ "$command" = timeline ] && COMPREPLY=($(compgen -W "jsonl csv" -- "$cur")) ||
            COMPREPLY=($(compgen -W "json csv" -- "$cur"))
        return ;;
    --from | --to) return ;;
    --kind)
        # The names already typed stay before the one being completed.
        local typed=
        [[ $cur == *,* ]] && typed=${cur%,*},
        COMPREPLY=($(compgen -P "$typed" -W "calls contacts messages notes safari calendar reminders voicememos \
            cameraroll photos whatsapp voicemail" -- "${cur##*,}"))
        return ;;
    esac
    if [[ $cur == -* ]]; then
        local options="--root --help --version"
        [ "$command" != list ] && options+=" --password-stdin"
        [ "$command" = scan ] && options+=" --deleted --format"
        [ "$command" = timeline ] && options+=" --deleted --format --from --to --kind"
        [ "$command" = search ] && options+=" --deleted"
        [ "$command" = diff ] && options+=" --deleted --any-device"
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    [ "$command" = list ] && return
    local IFS=$'\n' tool=${COMP_WORDS[0]/#\~/$HOME} typed name
    local list=("$tool" list)
    [ -n "$root" ] && list+=(--root "$(_backupreader_cli_unquote "${root/#\~/$HOME}")")
    if [ "$operands" -eq 0 ]; then
        typed=$(_backupreader_cli_unquote "$cur")
        while IFS= read -r name; do
            [[ $name == "$typed"* ]] && COMPREPLY+=("$(printf '%q' "$name")")
        done < <("${list[@]}" 2>/dev/null | cut -f1)
    elif [ "$command" = scan ] && [ "$operands" -eq 1 ]; then
        COMPREPLY=($(compgen -W "$(printf '%s\n' all calls contacts messages notes safari calendar reminders \
            voicememos cameraroll photos whatsapp voicemail)" -- "$cur"))
    elif [[ $command == extract || $command == decrypt ]] && [ "$operands" -eq 1 ]; then
        COMPREPLY=($(compgen -d -- "$cur"))
    fi
}
complete -F _backupreader_cli backupreader-cli
