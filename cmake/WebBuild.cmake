# The build under emscripten (emcmake): the primitives, the recorder, the frame, the page's
# trigonometry, the colourings' colours, the export library (mesh_export/) and the way gaveron-mesh reads a number compiled to wasm, the page itself (web/) and its checks under node (tests/web/).
# Nothing of the desktop's toolkit, GL or Mesa is needed here. The native build runs this build
# in a folder of its own (web/CMakeLists.txt); GAVERON_ANGLE_TABLES_DIR names the tables it made.

# GLM is headers only: its folder alone goes on the include path, not the host's /usr/include.
find_path(GAVERON_GLM_PARENT glm/glm.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(glm_link_dir ${CMAKE_BINARY_DIR}/glm-headers)
file(MAKE_DIRECTORY ${glm_link_dir})
file(CREATE_LINK ${GAVERON_GLM_PARENT}/glm ${glm_link_dir}/glm SYMBOLIC)
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${glm_link_dir}
                      INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${glm_link_dir})

# The toolkit's key codes (FL/Enumerations.H, macros only, nothing to link): the page traces a
# key as the viewer's toolkit names it. Its folder alone goes on the include path, as GLM's does.
find_path(GAVERON_FLTK_PARENT FL/Enumerations.H PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(fltk_link_dir ${CMAKE_BINARY_DIR}/fltk-headers)
file(MAKE_DIRECTORY ${fltk_link_dir})
file(CREATE_LINK ${GAVERON_FLTK_PARENT}/FL ${fltk_link_dir}/FL SYMBOLIC)
add_library(gaveron_fltk_key_codes INTERFACE)
target_include_directories(gaveron_fltk_key_codes SYSTEM INTERFACE ${fltk_link_dir})

# emscripten's own GL/gl.h and GL/glu.h declare every entry point the recorder defines
add_library(gaveron_gl_headers INTERFACE)

add_subdirectory(primitives)
add_subdirectory(gl_recorder)
add_subdirectory(frame)
add_subdirectory(trig)
add_subdirectory(render)
add_subdirectory(mesh_export)
add_subdirectory(gaveron-mesh)
add_subdirectory(web)
add_subdirectory(tests/web)
