# Shared by the scripts: paths, package installation, display and Wine set-up.
# shellcheck shell=bash

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$ROOT/build"
export WINEPREFIX="${WINEPREFIX:-$BUILD/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
# 32-bit unless a wrapper asks for the 64-bit prefix (scripts/wine-exec-win64).
export WINEARCH="${QUILLSUM_WINEARCH:-win32}"

# Everything the scripts, the builds and the tests use.
PACKAGES=(
  mingw-w64 wine wine32:i386 wine64 xvfb cmake ninja-build clang libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libssl-dev zlib1g-dev b3sum rhash
  imagemagick x11-utils xdotool hashdeep python3 git ca-certificates bc fonts-dejavu-core
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

ensure_packages() {
  local missing=()
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "==> adding the i386 architecture (for Wine)"
    as_root dpkg --add-architecture i386
    as_root apt-get update -qq
  fi
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "==> installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      "${missing[@]}" >/dev/null
  fi
}

# Starts Xvfb on a free display when there is no X display; exports DISPLAY.
ensure_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  local n=99
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do
    if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
      export DISPLAY=":$n"
      echo "==> no usable X display: using the virtual display $DISPLAY already running on Xvfb"
      return 0
    fi
    n=$((n + 1))
  done
  Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$n"
  for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  echo "==> no X display: started a virtual one on Xvfb ($DISPLAY)"
}

# Creates the Wine prefix once (without the Mono and Gecko prompts), then
# makes sure a persistent wineserver and Wine's services run. They are started
# with no inherited output: a service holding a pipe of ours open would keep
# a caller such as CTest waiting for the end of its output.
ensure_wineprefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "==> creating the Wine prefix $WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1 </dev/null || true
    wineserver -w
  fi
  # Debian's Wine does not find its own Marlett font, and draws the letters
  # of the caption-button glyphs instead; a copy in the prefix fixes that.
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ -d "$fonts" ] && [ ! -f "$fonts/marlett.ttf" ] && [ -f /usr/share/wine/fonts/marlett.ttf ]; then
    cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
  fi
  wineserver -p >/dev/null 2>&1 </dev/null || true
  # Wine leaves the frame of a captioned window to the X window manager and
  # draws nothing in its non-client area unless told otherwise: without this
  # the skinned frame is never seen.
  if ! grep -q '"Decorated"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1 </dev/null || true
  fi
  # A crashing program prints its backtrace and ends, instead of waiting for
  # a click in Wine's crash dialog until the test's time is up.
  if ! grep -q '"ShowCrashDialog"=dword:00000000' "$WINEPREFIX/user.reg" 2>/dev/null; then
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 </dev/null || true
  fi
  wine cmd /c exit >/dev/null 2>&1 </dev/null || true
}
