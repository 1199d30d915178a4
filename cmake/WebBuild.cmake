# The build under emscripten (emcmake): the primitives, the recorder, the frame, the page's
# trigonometry and the colourings' colours compiled to wasm, the page itself (web/) and its checks under node (tests/web/).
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

# emscripten's own GL/gl.h and GL/glu.h declare every entry point the recorder defines
add_library(gaveron_gl_headers INTERFACE)

add_subdirectory(primitives)
add_subdirectory(gl_recorder)
add_subdirectory(frame)
add_subdirectory(trig)
add_subdirectory(render)
add_subdirectory(web)
add_subdirectory(tests/web)
