# Debian's hardening, as dpkg-buildflags (dpkg-dev) gives it to a package built with every
# hardening feature on (DEB_BUILD_MAINT_OPTIONS=hardening=+all, immediate binding included).
#
# gaveron_debian_hardening(TARGET) adds to an INTERFACE target the flags that hardening=+all adds
# over hardening=-all: the hardening alone, not what else dpkg-buildflags gives (-g -O2, the
# reproducible-build path maps, a maintainer's other features), which the build type and the
# environment decide here. A maintainer's own DEB_BUILD_MAINT_OPTIONS follows +all, so that
# "hardening=-bindnow" still holds. On Debian 12 that is -D_FORTIFY_SOURCE=2, -fstack-protector-strong, -Wformat
# -Werror=format-security and -Wl,-z,relro -Wl,-z,now (the compiler makes position-independent
# executables by itself). None of them changes a floating-point step.

# gaveron_dpkg_buildflags(VAR KIND OPTIONS): the flags of KIND (CPPFLAGS, CXXFLAGS, LDFLAGS) as a
# list, with DEB_BUILD_MAINT_OPTIONS=OPTIONS
function(gaveron_dpkg_buildflags var kind options)
  string(STRIP "${options}" options)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${options}"
                          ${GAVERON_DPKG_BUILDFLAGS} --get ${kind}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed (${status})")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${var} "${flags}" PARENT_SCOPE)
endfunction()

function(gaveron_debian_hardening target)
  find_program(GAVERON_DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT GAVERON_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "dpkg-buildflags (dpkg-dev) not found: it gives the build Debian's hardening. "
                        "Install dpkg-dev, or configure with -DGAVERON_HARDENING=OFF.")
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    gaveron_dpkg_buildflags(hardened ${kind} "hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}")
    gaveron_dpkg_buildflags(plain ${kind} "$ENV{DEB_BUILD_MAINT_OPTIONS} hardening=-all")
    if(plain)
      list(REMOVE_ITEM hardened ${plain})
    endif()
    set(${kind} ${hardened})
  endforeach()
  set(shown ${CPPFLAGS} ${CXXFLAGS} ${LDFLAGS})
  list(JOIN shown " " shown)
  message(STATUS "Debian hardening: ${shown}")
  # the preprocessor's and the compiler's flags go to every compile; the sources are all C++
  target_compile_options(${target} INTERFACE ${CPPFLAGS} ${CXXFLAGS})
  target_link_options(${target} INTERFACE ${LDFLAGS})
endfunction()
