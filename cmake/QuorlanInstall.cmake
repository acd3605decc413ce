# What `cmake --install` puts under the prefix, laid out as a Linux desktop expects it: the two
# programs, the menu entry, the icon theme's icons, the world document types, the software
# centre's description and the manual pages. Nothing goes where the user's own files live.
include(GNUInstallDirs)

set(quorlan_desktop_folder "${PROJECT_SOURCE_DIR}/resources/desktop")
set(quorlan_icon_folder "${PROJECT_SOURCE_DIR}/resources/icons")

install(TARGETS quorlan-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Debian wants manual pages and change logs compressed without a time stamp; CMake has no gzip of
# its own, so they are compressed when the build is configured, which is also when the version is
# filled in. Returns the compressed file in `out`.
function(quorlan_compress_configured source out)
    get_filename_component(name "${source}" NAME)
    set(configured "${PROJECT_BINARY_DIR}/compressed/${name}")
    configure_file("${source}" "${configured}" @ONLY)
    execute_process(COMMAND gzip -9nf "${configured}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "could not compress ${configured}")
    endif()
    set(${out} "${configured}.gz" PARENT_SCOPE)
endfunction()

function(quorlan_add_manual_page name)
    quorlan_compress_configured("${PROJECT_SOURCE_DIR}/docs/man/${name}.1" page)
    install(FILES "${page}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

quorlan_add_manual_page(quorlan-cli)

if(QUORLAN_BUILD_DESKTOP)
    install(TARGETS quorlan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    quorlan_add_manual_page(quorlan)

    # The file name is the desktop file name the application gives Qt, so that desktops match
    # its windows to this entry.
    install(FILES "${quorlan_desktop_folder}/quorlan.desktop"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES "${quorlan_desktop_folder}/quorlan.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

    set(quorlan_metainfo "${PROJECT_BINARY_DIR}/org.quorlan.quorlan.metainfo.xml")
    # The day PROJECT_VERSION was released; change the two together.
    set(QUORLAN_RELEASE_DATE "2026-12-16")
    configure_file("${quorlan_desktop_folder}/org.quorlan.quorlan.metainfo.xml"
        "${quorlan_metainfo}" @ONLY)
    install(FILES "${quorlan_metainfo}" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

    install(FILES "${quorlan_icon_folder}/quorlan.svg"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    file(GLOB quorlan_icon_sizes RELATIVE "${quorlan_icon_folder}/hicolor"
        "${quorlan_icon_folder}/hicolor/*")
    foreach(size IN LISTS quorlan_icon_sizes)
        install(FILES "${quorlan_icon_folder}/hicolor/${size}/quorlan.png"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
    endforeach()
endif()

# Debian's place for them; the change log's name is the one for a package made here, not from a
# separate upstream release.
quorlan_compress_configured("${quorlan_desktop_folder}/changelog" quorlan_changelog)
install(FILES "${quorlan_desktop_folder}/copyright" "${quorlan_changelog}"
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorlan)
