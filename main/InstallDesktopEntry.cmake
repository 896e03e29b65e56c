# Writes the installed game's menu entry (run by cmake --install with TORVANE_BINDIR,
# TORVANE_DESKTOP_IN and TORVANE_APPDIR set by main/CMakeLists.txt).
set(program "${CMAKE_INSTALL_PREFIX}/${TORVANE_BINDIR}/torvane-tokens")
# An Exec value is quoted, with '"', '`', '$' and '\' escaped by a backslash; the desktop file's
# own string escaping then doubles every backslash.
string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${program}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
set(TORVANE_EXEC "\"${quoted}\"")
string(REPLACE "\\" "\\\\" TORVANE_TRYEXEC "${program}")
set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${TORVANE_APPDIR}/torvane-tokens.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${TORVANE_DESKTOP_IN}" "${entry}" @ONLY)
