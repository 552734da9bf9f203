# SPDX-License-Identifier: MIT
# The Debian package, made by CPack from the install rules:
#   cpack --config <build>/CPackConfig.cmake      (tools/package builds and runs it)
set(KELVARON_PACKAGE_MAINTAINER "Kelvaron Config developers <maintainers@users.noreply.c-seed-4aad8092.example>"
  CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvaron-config)
set(CPACK_PACKAGE_VENDOR "Kelvaron Config developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration tool for the Kelvaron serial gateway")
# Debian wraps the long description at 80 columns: one line each.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Kelvaron Config keeps the settings of the gateway's five interfaces"
  "(Ethernet in, Ethernet out, Wi-Fi, LoRa and RS232) in a local SQLite file,"
  "lets the technician choose the route, and sends the whole configuration to"
  "the gateway as one line of JSON over a serial port. A debug page shows the"
  "gateway's answers."
  ""
  "The package also holds kelvaron-device-simulator, which plays the gateway on"
  "a serial line, for trying the tool without a device, and kelvaron-provision,"
  "which configures many gateways at once from the command line.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KELVARON_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps finds the linked libraries. It cannot see what is loaded at run
# time: the keychain library opens libsecret only when asked for a secret, and
# without any font the window would show no text. A menu finds the entry's icon
# through the hicolor theme's index, which a system without a desktop lacks.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsecret-1-0, fonts-dejavu-core | fonts-noto-core, hicolor-icon-theme")
# A keychain to hold the passphrase key (without one it is kept in a private file),
# the faces nearest to the window's design, and Qt's Wayland platform: without it
# the window runs through XWayland in a Wayland session.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring, fonts-noto-core, fonts-urw-base35, qt6-wayland")

# The version as dpkg shows it, and the copyright file and changelog that
# Debian wants in the package's documentation directory.
set(KELVARON_PACKAGE_VERSION "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
add_subdirectory(packaging/debian)

include(CPack)
