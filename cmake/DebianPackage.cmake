# `cpack -G DEB` in the build directory makes gaveron_VERSION_ARCH.deb of everything that
# `cmake --install` puts in place. The run-time dependencies are worked out by dpkg-shlibdeps
# (dpkg-dev) from the libraries the programs link: FLTK, GL and GLU for the viewer, libpng for
# `gaveron-mesh render`, the C++ and C libraries. render's offscreen GL and GLU are loaded while
# gaveron-mesh runs (osmesa/MesaLibrary.cpp), which dpkg-shlibdeps cannot see: they are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gaveron)
set(CPACK_PACKAGE_VENDOR "Gaveron developers")
set(CPACK_PACKAGE_CONTACT "Gaveron developers <gaveron@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libosmesa6, libglu1-mesa")
# the viewer needs a GL driver at run time, which libgl1 alone does not bring
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Gaveron shows a cube, cylinder, cone, sphere and torus, tessellated afresh\nevery frame and drawn through the fixed-function OpenGL pipeline, with\nwireframe and normal lines. gaveron-mesh exports exactly what is drawn as\nWavefront OBJ or binary STL, reports figures about the tessellation, and\nrenders the viewer's picture to PNG without a display.")
include(CPack)
