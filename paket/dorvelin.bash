# bash completion for dorvelin: the modes, the options, and files of the mode's type.
_dorvelin() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  if [[ $COMP_CWORD -eq 1 ]]; then
    if [[ $cur == -* ]]; then
      mapfile -t COMPREPLY < <(compgen -W "--help -h --version --ac" -- "$cur")
    else
      mapfile -t COMPREPLY < <(compgen -W "udf2pdf udf2docx docx2udf pdf2udf" -- "$cur")
      local dosyalar
      mapfile -t dosyalar < <(compgen -f -X '!*.@(udf|UDF|docx|DOCX|pdf|PDF)' -- "$cur")
      COMPREPLY+=("${dosyalar[@]}")
      mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -d -- "$cur")
    fi
    return
  fi
  # An output folder after -o.
  case ${COMP_WORDS[COMP_CWORD - 1]} in
    -o | --cikti)
      mapfile -t COMPREPLY < <(compgen -d -- "$cur")
      return
      ;;
    -j | --is) return ;;
  esac
  local uzanti
  case ${COMP_WORDS[1]} in
    --ac) uzanti='@(udf|UDF)' ;;
    udf2pdf | udf2docx) uzanti='@(udf|UDF)' ;;
    docx2udf) uzanti='@(docx|DOCX)' ;;
    pdf2udf) uzanti='@(pdf|PDF)' ;;
    *) return ;;
  esac
  if [[ $cur == -* ]]; then
    local secenekler="-- --uzerine-yaz --yanina --alt-klasorsuz -o --cikti -j --is -q --sessiz"
    [[ ${COMP_WORDS[1]} == pdf2udf ]] && secenekler+=" --metin"
    mapfile -t COMPREPLY < <(compgen -W "$secenekler" -- "$cur")
    return
  fi
  mapfile -t COMPREPLY < <(compgen -f -X "!*.$uzanti" -- "$cur")
  mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -d -- "$cur")
}
shopt -s extglob
complete -o filenames -F _dorvelin dorvelin
