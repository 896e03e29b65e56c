# The Debian package: everything `cmake --install` puts in place, under /usr. Its dependencies are
# the libraries the game links, as dpkg-shlibdeps finds them, never a list kept by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torvane-tokens)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vedevadezav")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Free-to-play five-reel, 50-line slot machine game")
set(CPACK_PACKAGE_DESCRIPTION
  "Torvane Tokens is a five-reel, 50-line slot machine with an Irish-luck theme, played with virtual coins only: a pick bonus, free spins, boosters, random features, a double-up card game, a level-up wheel and a lobby with timed coin bonuses, a daily wheel and a store that charges nothing.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The install runs with DESTDIR set, so the menu entry names /usr/bin/torvane-tokens.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Torvane Tokens developers <support@vedevadezav.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.vedevadezav.com/products.html")
# The DejaVu fonts are read only when the art is generated, at build time; the package carries the
# generated fonts, so it needs nothing beyond the shared libraries.
include(CPack)
