# The installed tree and the Debian package made from it.
#
# Under the prefix:
#   bin/mozhou, bin/mozhou-fetch, bin/mozhou-standin
#   lib/mozhou/libmozhou_platform.so     shared by the programs and the plug-ins (no Qt)
#   lib/mozhou/libmozhou_ui.so           the window layer, for the launcher and plug-ins
#   lib/mozhou/bindll/qinglan.so, yuemo.so
#   share/applications/<id>.desktop, share/metainfo/<id>.metainfo.xml
#   share/icons/hicolor/{48x48,128x128,256x256}/apps/<id>.png, scalable/apps/<id>.svg
#   share/man/man1/*.1.gz, share/doc/mozhou/{copyright,changelog.gz}
# The private folder lib/mozhou is outside the system library path. Every RPATH is
# relative to $ORIGIN, so the tree works wherever it is moved; the launcher finds the
# plug-ins relative to itself (launcher/launcher_window.h). The build tree keeps its
# own layout (bin/launcher, bin/bindll) and gets the PNG icons under share/icons too.
#
# `installable` builds everything the installation holds; scripts/package.sh builds it
# and runs CPack.
include(GNUInstallDirs)

set(MOZHOU_DESKTOP_ID io.github.mozhou.Mozhou)  # as ui::kDesktopId (ui/program_identity.h)
set(MOZHOU_PRIVATE_DIR lib/mozhou)
set(MOZHOU_PLUGIN_DIR ${MOZHOU_PRIVATE_DIR}/bindll)
set(MOZHOU_ICON_SIZES 48 128 256)  # as ui::kIconSizes
set(MOZHOU_MAINTAINER "墨舟工作室 <mozhou@users.noreply.github.com>")
set(MOZHOU_HOMEPAGE "https://github.com/mozhou/mozhou")

set(packaging_source ${CMAKE_SOURCE_DIR}/packaging)
set(packaging_binary ${CMAKE_BINARY_DIR}/packaging)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# ---- made at build time -------------------------------------------------------------

# The PNG icons, drawn from the SVG, in the build tree's share/icons (found there by
# bin/launcher as by an installed bin/mozhou).
find_program(MOZHOU_RSVG_CONVERT rsvg-convert)
if(NOT MOZHOU_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert draws the icons: run scripts/setup.sh (Debian package librsvg2-bin)")
endif()
set(icon_svg ${packaging_source}/${MOZHOU_DESKTOP_ID}.svg)
set(icon_pngs)
foreach(size IN LISTS MOZHOU_ICON_SIZES)
  set(icon_dir ${CMAKE_BINARY_DIR}/share/icons/hicolor/${size}x${size}/apps)
  add_custom_command(OUTPUT ${icon_dir}/${MOZHOU_DESKTOP_ID}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
    COMMAND ${MOZHOU_RSVG_CONVERT} --width=${size} --height=${size}
            --output=${icon_dir}/${MOZHOU_DESKTOP_ID}.png ${icon_svg}
    DEPENDS ${icon_svg}
    COMMENT "Drawing the ${size} px icon"
    VERBATIM)
  list(APPEND icon_pngs ${icon_dir}/${MOZHOU_DESKTOP_ID}.png)
endforeach()

# Manual pages and the package's change log, compressed as Debian wants them (gzip -9,
# no name or time stamp in the header).
set(compressed)
foreach(page mozhou.1 mozhou-fetch.1 mozhou-standin.1 mozhou-check.1 changelog)
  add_custom_command(OUTPUT ${packaging_binary}/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_binary}
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${packaging_source}/${page} ${packaging_binary}/${page}.gz
    DEPENDS ${packaging_source}/${page}
    VERBATIM)
  list(APPEND compressed ${packaging_binary}/${page}.gz)
endforeach()

add_custom_target(mozhou_desktop_files ALL DEPENDS ${icon_pngs} ${compressed})

# ---- install rules ------------------------------------------------------------------

set_target_properties(launcher mozhou-fetch mozhou-standin PROPERTIES
  INSTALL_RPATH "$ORIGIN/../${MOZHOU_PRIVATE_DIR}")
set_target_properties(qinglan yuemo PROPERTIES INSTALL_RPATH "$ORIGIN/..")

set_target_properties(mozhou_ui PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS mozhou_platform mozhou_ui LIBRARY DESTINATION ${MOZHOU_PRIVATE_DIR} NAMELINK_SKIP)
install(TARGETS qinglan yuemo LIBRARY DESTINATION ${MOZHOU_PLUGIN_DIR})
install(TARGETS mozhou-fetch mozhou-standin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The launcher is bin/launcher in the build tree and bin/mozhou when installed:
# install(TARGETS) sets its RPATH and strips it under its build name, then it is renamed.
install(TARGETS launcher RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(CODE "
  set(installed_bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(RENAME \"\${installed_bin}/launcher\" \"\${installed_bin}/mozhou\")
  list(TRANSFORM CMAKE_INSTALL_MANIFEST_FILES REPLACE \"/launcher$\" \"/mozhou\")
")

# ---- mozhou-check --------------------------------------------------------------------
# The installation's own check program goes into bin/ beside the launcher once the
# build has that target; until then there is nothing to install here.
if(TARGET mozhou-check)
  set_target_properties(mozhou-check PROPERTIES INSTALL_RPATH "$ORIGIN/../${MOZHOU_PRIVATE_DIR}")
  install(TARGETS mozhou-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${packaging_binary}/mozhou-check.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
# ---------------------------------------------------------------------------------------

install(FILES ${packaging_source}/${MOZHOU_DESKTOP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_source}/${MOZHOU_DESKTOP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS MOZHOU_ICON_SIZES)
  install(FILES ${CMAKE_BINARY_DIR}/share/icons/hicolor/${size}x${size}/apps/${MOZHOU_DESKTOP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${packaging_binary}/mozhou.1.gz ${packaging_binary}/mozhou-fetch.1.gz
              ${packaging_binary}/mozhou-standin.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging_source}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The version has no Debian revision, so the package is a native one: its change log is
# changelog.gz.
install(FILES ${packaging_binary}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

add_custom_target(installable)
add_dependencies(installable launcher qinglan yuemo mozhou_platform mozhou_ui mozhou-fetch mozhou-standin
                 mozhou_desktop_files)
if(TARGET mozhou-check)
  add_dependencies(installable mozhou-check)
endif()

# ---- the Debian package (cpack -G DEB) ----------------------------------------------

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mozhou)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "墨舟工作室")
set(CPACK_PACKAGE_CONTACT ${MOZHOU_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "browser for the catalogues of Chinese novel-download sites")
# The extended description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "墨舟 (Mozhou) is a small Qt launcher for two Chinese novel-download sites. It
reads the maker's update notice, checks which sites answer and lists them with
their state. Each site has a plug-in with a catalogue window that lists a
category page by page, previews a book with its cover and description, and
hands the book's download link to the desktop or to a download manager.

The package also holds mozhou-fetch, which shows what a site answers as the
program reads it, and mozhou-standin, stand-in servers for trying the program
on this machine.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${MOZHOU_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MOZHOU_HOMEPAGE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # mozhou_VERSION_ARCH.deb
# Depends from the binaries: dpkg-shlibdeps follows their $ORIGIN RPATHs to the private
# library inside the package and takes that library's own needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Added to what dpkg-shlibdeps finds: libcurl and ICU, which the programs load when they
# first need them (ICU's package carries its major version, as its libraries do), and
# Qt's own translations, which give the dialogs' buttons in Chinese.
string(REGEX MATCH "^[0-9]+" icu_major "${ICU_icu-uc_VERSION}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, libicu${icu_major}, qt6-translations-l10n")
# xdg-open and xdg-mime hand links to the desktop; the windows want a CJK font; on a
# Wayland desktop the windows run natively with Qt's Wayland platform.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-noto-cjk, qt6-wayland")
include(CPack)
