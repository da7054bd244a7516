#!/usr/bin/env bash
# Writes Wavecart_cfg.ini into a program folder, with that folder's own paths, so that the
# program starts straight into its main window:
#   - the country file, state lists, name, QTH and manager masters are the ones in the
#     program folder itself;
#   - the province masters are the "Prov" folder, which also serves as the folder of the
#     per-contest data files;
#   - contest logs are looked for in "Logs", RTCL logs are not used;
#   - the logbook database is "Hamlog/Hamlog.hdb", which is absent until the user copies
#     the logbook's database (with its .mst file) there: the program then shows "なし"
#     beside the database choice instead of stopping.
# The file is Shift-JIS with CR LF line ends. An existing file is never replaced.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 PROGRAM_FOLDER" >&2
  exit 2
fi
dest="$1"
if [ ! -d "$dest" ]; then
  echo "make-cfg: no folder $dest" >&2
  exit 1
fi
# The program takes its folder from its own executable, with links resolved: use the same.
dir="$(cd "$dest" && pwd -P)"
cfg="$dir/Wavecart_cfg.ini"
if [ -e "$cfg" ]; then
  echo "make-cfg: $cfg exists; left as it is" >&2
  exit 0
fi
case "$dir" in
  */) p="$dir" ;;
  *) p="$dir/" ;;
esac
case "$p" in
  *[[:cntrl:]]*)
    echo "make-cfg: the folder name holds a control character; choose another folder" >&2
    exit 1 ;;
esac

tmp="$(mktemp "$dir/.Wavecart_cfg.ini.XXXXXX")"
trap 'rm -f "$tmp"' EXIT
{
  printf '%s\r\n' \
    "[Wavecart_cfg.ini]" \
    "version=5.44" \
    "zlog_dat_dir=${p}" \
    "name_mas_dir=${p}" \
    "qth_mas_dir=${p}" \
    "mng_z_full_txt_dir=${p}MNG_Wavecart_full.txt" \
    "hamlog_hdb_dir=${p}Hamlog/Hamlog.hdb" \
    "hamlog_hdb_2_dir=${p}Hamlog/Hamlog.hdb" \
    "zlo_dir=${p}Logs/" \
    "all_dir=${p}Logs/" \
    "log_dir=使用しない" \
    "Prov_mas_dat_dir=${p}Prov/" \
    "No_QSL_moji=N" \
    "No_QSL_moji_set_flag=1" \
    "buro_QSL_moji=N" \
    "inet_flag=NO" \
    "mng_search_url=" \
    "DXCC_mas_txt_55_use=No"
} | iconv -f UTF-8 -t CP932 > "$tmp" || {
  echo "make-cfg: the folder name $p cannot be written in Shift-JIS; choose another folder" >&2
  exit 1
}
chmod "$(printf '%04o' $(( 0666 & ~0$(umask) )))" "$tmp"
mkdir -p "${p}Logs" "${p}Hamlog" "${p}Prov"
mv -n "$tmp" "$cfg"
trap - EXIT
rm -f "$tmp"
