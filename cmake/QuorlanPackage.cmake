# `cpack -G DEB` in the build folder makes the Debian package of what `cmake --install` installs.
set(CPACK_PACKAGE_NAME quorlan)
set(CPACK_PACKAGE_VENDOR "The Quorlan developers")
set(CPACK_PACKAGE_CONTACT "Quorlan maintainers <maintainers@users.noreply.c-seed-6af9f55d.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "client for text-based game worlds over telnet")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorlan plays text-based multi-user game servers (MUDs, MUSHes, MOOs)\n\
over telnet. Each world lives in a world document: its server, the command\n\
sent at log-on, fonts, colours, logging, and its own triggers and macros.\n\
The package holds the desktop application, quorlan, and the headless\n\
client and file checker, quorlan-cli.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian's games section is for programs installed in /usr/games; a client of game servers is a
# network program.
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the binaries; what Qt loads at run time does not show there: speech
# needs an engine plugin, and sounds other than WAV play through Qt Multimedia's GStreamer
# backend, the default of Debian 12's Qt 6.4, which decodes with the base plugins (Ogg Vorbis
# included) and plays through the good plugins' audio sinks.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-speech-flite-plugin, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
# The named sounds triggers play come from the desktop's sound theme; Click is bundled.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "sound-theme-freedesktop")
include(CPack)
