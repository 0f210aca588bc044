#!/usr/bin/env bash
# Builds the project for a phone's processor and runs the whole test suite on it under emulation:
#   tools/cross-test.sh [aarch64|armhf]      (default aarch64; CI runs aarch64)
# The target's libraries come from Debian's own packages, fetched with a private apt state into a
# sysroot under build/cross/ARCH/ (the host's package set is not changed), so the tests exercise
# the same SDL2, Bullet, Recast, SQLite and Mesa code the desktop uses, compiled for ARM.
# Rendering runs on Mesa's softpipe: llvmpipe's JIT misbehaves under qemu.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
arch="${1:-aarch64}"
case "$arch" in
  aarch64) debarch=arm64; triple=aarch64-linux-gnu;   qemu=qemu-aarch64 ;;
  armhf)   debarch=armhf; triple=arm-linux-gnueabihf; qemu=qemu-arm ;;
  *) echo "usage: tools/cross-test.sh [aarch64|armhf]" >&2; exit 2 ;;
esac
top="$PWD"
work="$top/build/cross/$arch"
apt_dir="$work/apt"
root="$work/root"
build="$work/build"
jobs="$(nproc)"

# The host side: the cross compiler and the emulator.
host_pkgs=("g++-$triple" qemu-user)
missing=()
for p in "${host_pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The target side: the -dev packages of tools/packages.txt that carry libraries, for the target.
target_pkgs=(libc6-dev libstdc++-12-dev nlohmann-json3-dev libsqlite3-dev libgtest-dev libgmock-dev libsdl2-dev
             libsdl2-mixer-dev libgl1-mesa-dri libegl-mesa0 libegl-dev libgles-dev libstb-dev librecast-dev
             libbullet-dev)
stamp="$root/.kinday-packages"
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "${target_pkgs[*]}" ]; then
  echo "Assembling the $debarch sysroot from Debian's packages"
  rm -rf "$apt_dir" "$root"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$root"
  touch "$apt_dir/status"
  mirror="${KINDAY_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
  security="${KINDAY_DEBIAN_SECURITY:-http://deb.debian.org/debian-security}"
  cat > "$apt_dir/debian.sources" <<EOF
Types: deb
URIs: $mirror
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  cat > "$apt_dir/apt.conf" <<EOF
APT::Architecture "$debarch"; APT::Architectures { "$debarch"; };
Dir::Etc::SourceList "$apt_dir/debian.sources"; Dir::Etc::SourceParts "/nonexistent";
Dir::State::Lists "$apt_dir/lists"; Dir::State::status "$apt_dir/status"; Dir::Cache "$apt_dir/cache";
APT::Install-Recommends "false";
EOF
  APT_CONFIG="$apt_dir/apt.conf" apt-get update -qq
  APT_CONFIG="$apt_dir/apt.conf" apt-get install -y -qq -d "${target_pkgs[@]}" >/dev/null
  for deb in "$apt_dir"/cache/archives/*.deb; do dpkg-deb -x "$deb" "$root"; done
  # Absolute links inside the packages point into the host: point them into the sysroot.
  find "$root" -type l -lname '/*' | while read -r link; do ln -sfn "$root$(readlink "$link")" "$link"; done
  echo "${target_pkgs[*]}" > "$stamp"
fi

mkdir -p "$build"
cat > "$work/toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR $arch)
set(CMAKE_SYSROOT "$root")
set(CMAKE_C_COMPILER $triple-gcc)
set(CMAKE_CXX_COMPILER $triple-g++)
set(CMAKE_LIBRARY_ARCHITECTURE $triple)
set(CMAKE_FIND_ROOT_PATH "$root")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR "$qemu;-L;$root")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "$root")
set(ENV{PKG_CONFIG_LIBDIR} "$root/usr/lib/$triple/pkgconfig:$root/usr/share/pkgconfig")
EOF
# The benchmarks are timed on the host; here they would only add build time.
cmake -S "$top" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKINDAY_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs"

# Tests start the game and the validator as child processes: those run under the emulator too.
for exe in "$build/app/kinday" "$build/tools/kinday-validate" "$build/engine/render/kinday-render-demo"; do
  if head -c 4 "$exe" | grep -q ELF; then
    mv -f "$exe" "$exe.$arch"
    printf '#!/bin/sh\nexec %s -L %s %s "$@"\n' "$qemu" "$root" "$exe.$arch" > "$exe"
    chmod +x "$exe"
  fi
done

# qemu-user's emulated vfork never reports a failed exec to the parent, so the one test that needs
# that report (a launcher whose program is missing must answer false at once) cannot pass here.
qemu_only="DeviceTest.LauncherGetsTheAddressVerbatimWithoutBlocking"
echo "Skipped under qemu only: $qemu_only (qemu's vfork hides a failed exec)"
# The three tests that play the game level after level with the bot (every level one by one and
# through the menus, the kill test of its writes, the world each built level leaves) take about ten
# times their native minutes under emulation; the native suite runs them, and the rest of the suite
# here covers the same code.
whole_game="AutoplayCommand.TheGameWinsEveryAuthoredLevel|PrefsTest.TheGamesOwnWritesSurviveSigkill|DayScene.TheBuiltLevelsLeaveTheWorldAsDesigned"
echo "Left to the native suite: ${whole_game//|/, } (whole runs of the game, too slow emulated)"
GALLIUM_DRIVER=softpipe LIBGL_ALWAYS_SOFTWARE=1 \
  ctest --test-dir "$build" -j"$jobs" --timeout 600 --output-on-failure -E "^(${qemu_only}|${whole_game})\$"
