# SPDX-License-Identifier: MIT
# Sourced by setup.sh and windows.sh: installs the Debian packages named as arguments that are
# not installed yet, as root or through sudo. Another apt run (a second set-up, an unattended
# upgrade) is waited for rather than failed on.
install_missing_packages() {
  local missing=() p sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
      --no-install-recommends "${missing[@]}"
  fi
}
