# Sourced by the scripts that show this build's windows under Wine: sets up
# (once) and selects a Wine prefix in which the skin's fonts and the chosen
# display scale are right.
#   . cmake/wine-prefix.sh
#   pos_wine_prefix <prefix dir> [scale percent]
# Chinese text: "宋体"/"SimSun" and "微软雅黑"/"Microsoft YaHei" are drawn with
# the CJK font Debian has (fonts-wqy-microhei). A crash prints its backtrace
# and ends the program: no crash dialog waits for a click on a virtual display.
pos_wine_prefix() {
  export WINEPREFIX="$1" WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || true
    local face
    for face in "宋体" "SimSun" "微软雅黑" "Microsoft YaHei"; do
      wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d "WenQuanYi Micro Hei" /f >/dev/null 2>&1 || true
    done
    wineserver -w || true
  fi
  if [ -n "${2:-}" ]; then
    wineserver -k 2>/dev/null || true
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $((96 * $2 / 100)) /f >/dev/null 2>&1 || true
    wineserver -w || true
  fi
}
