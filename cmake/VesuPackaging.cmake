# Installing the desktop program and packaging it: `cpack` in a build folder
# makes a Debian package of vesutarvok with the runtime assets, a desktop entry
# and an icon drawn from the cover's art. Installed, the program finds its
# assets beside its binary: <prefix>/games/vesutarvok and
# <prefix>/share/vesutarvok/assets (desktop/AssetFolder.h).
if(NOT TARGET vesutarvok OR NOT VESU_CONTENT)
  return()
endif()

set(icon ${CMAKE_BINARY_DIR}/packaging/vesutarvok.png)
set(icon_head ${PROJECT_SOURCE_DIR}/assets/art/ccbResources/MainMenu/tarvok_head.svg)
find_program(VESU_TOOL_rsvg-convert rsvg-convert)
add_custom_command(
  OUTPUT ${icon}
  COMMAND ${CMAKE_COMMAND} -DHEAD=${icon_head} -DOUT=${icon} -DCONVERT=${VESU_TOOL_rsvg-convert}
          -P ${PROJECT_SOURCE_DIR}/cmake/packaging/MakeIcon.cmake
  DEPENDS ${icon_head} ${PROJECT_SOURCE_DIR}/cmake/packaging/MakeIcon.cmake
  COMMENT "packaging: the program's icon"
  VERBATIM)
add_custom_target(package_icon ALL DEPENDS ${icon})

include(GNUInstallDirs)
# A game's program goes in <prefix>/games on Debian (its section is games);
# the assets stay at <prefix>/share/vesutarvok/assets beside it.
install(TARGETS vesutarvok RUNTIME DESTINATION games)
install(DIRECTORY ${VESU_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vesutarvok/assets)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/packaging/vesutarvok.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

# What Debian asks of every package's doc folder: the copyright (with the
# licences of the fonts shipped among the assets, as their packages give
# them) and the changelog, compressed.
set(doc ${CMAKE_INSTALL_DATADIR}/doc/vesutarvok)
set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
  OUTPUT ${changelog}
  COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/cmake/packaging/changelog > ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/packaging/changelog
  COMMENT "packaging: the changelog"
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${changelog})
install(FILES ${PROJECT_SOURCE_DIR}/cmake/packaging/copyright ${changelog} DESTINATION ${doc})
foreach(font_package fonts-sil-andika fonts-dejavu-core)
  set(licence /usr/share/doc/${font_package}/copyright)
  if(EXISTS ${licence})
    install(FILES ${licence} DESTINATION ${doc} RENAME copyright.${font_package})
  else()
    message(WARNING "packaging: ${licence} not found; the package lacks that font's licence (run scripts/setup)")
  endif()
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vesutarvok)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "Kavro")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tarvok and Princess Ombrasi: an interactive picture book")
set(CPACK_PACKAGE_DESCRIPTION
    "A bilingual (English and Indonesian) picture book: the pages are read\naloud, touches bring them to life, and pages turn by their corner or by\nbuttons.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The vesutarvok maintainers <maintainers@users.noreply.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the program links (SDL2 and its helpers, jsoncpp, curl ...) as found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
include(CPack)
