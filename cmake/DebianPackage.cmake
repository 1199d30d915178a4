# `cpack -G DEB` in the build directory makes gaveron_VERSION-REVISION_ARCH.deb of everything
# that `cmake --install` puts in place, and the Debian changelog beside the copyright file. The
# run-time dependencies are worked out by dpkg-shlibdeps (dpkg-dev) from the libraries the
# programs link: FLTK, GL and GLU for the viewer, libpng for `gaveron-mesh render`, the C++ and C
# libraries. render's offscreen GL and GLU (osmesa/MesaLibrary.cpp) and libzip for the 3MF
# (mesh_export/LibzipPackage.cpp) are loaded while gaveron-mesh runs, which dpkg-shlibdeps cannot
# see: they are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gaveron)
set(CPACK_PACKAGE_VENDOR "Gaveron developers")
set(CPACK_PACKAGE_CONTACT "Gaveron developers <gaveron@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# the package's revision of the upstream version, as its changelog's first entry names it
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog gaveron_changelog_top LIMIT_COUNT 1)
if(NOT gaveron_changelog_top MATCHES "^gaveron \\(${PROJECT_VERSION}-([0-9]+)\\) ")
  message(FATAL_ERROR "cmake/debian/changelog's first entry is not of version ${PROJECT_VERSION}: ${gaveron_changelog_top}")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_1})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libosmesa6, libglu1-mesa, libzip4")
# the viewer needs a GL driver at run time, which libgl1 alone does not bring
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Gaveron shows a cube, cylinder, cone, sphere and torus, tessellated afresh
every frame and drawn through the fixed-function OpenGL pipeline, with
wireframe and normal lines. gaveron-mesh hands over exactly what is drawn: the
OpenGL call stream as text, the triangles as Wavefront OBJ, binary STL, binary
glTF 2.0 (GLB), binary PLY or 3MF for slicers, figures about the tessellation,
and the viewer's picture as PNG, rendered without a display.")

set(GAVERON_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/gaveron)

# The copyright file, in Debian's machine-readable format, goes with every install: its holder
# and licence text are read from LICENSE, so the two cannot differ.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE gaveron_license)
if(NOT gaveron_license MATCHES "Copyright \\(c\\) ([^\n]+)")
  message(FATAL_ERROR "LICENSE has no line 'Copyright (c) HOLDER'")
endif()
set(GAVERON_COPYRIGHT ${CMAKE_MATCH_1})
string(FIND "${gaveron_license}" "Permission" gaveron_text_start)
string(SUBSTRING "${gaveron_license}" ${gaveron_text_start} -1 gaveron_license_text)
string(STRIP "${gaveron_license_text}" gaveron_license_text)
# the format's continuation lines: each indented by a space, an empty one written " ."
string(REPLACE "\n\n" "\n.\n" gaveron_license_text "${gaveron_license_text}")
string(REPLACE "\n" "\n " gaveron_license_text "${gaveron_license_text}")
set(GAVERON_LICENSE_TEXT " ${gaveron_license_text}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in ${CMAKE_BINARY_DIR}/debian/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/debian/copyright DESTINATION ${GAVERON_DOC_DIR})

# The changelog only in the package (a component that `cmake --install` leaves out), compressed
# as Debian wants it (gzip -9n: no name or time stamp, so the package builds the same every time).
set(gaveron_changelog ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
add_custom_command(OUTPUT ${gaveron_changelog}
  COMMAND gzip -9n -c ${CMAKE_CURRENT_LIST_DIR}/debian/changelog > ${gaveron_changelog}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog
  COMMENT "Compressing the Debian changelog")
add_custom_target(debian_changelog ALL DEPENDS ${gaveron_changelog})
install(FILES ${gaveron_changelog} DESTINATION ${GAVERON_DOC_DIR} COMPONENT debian EXCLUDE_FROM_ALL)
# the package holds the default install and that component
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/" "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")

include(CPack)
