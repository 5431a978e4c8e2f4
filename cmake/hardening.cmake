# Debian's hardening for the optimised builds, the ones that ship: full RELRO,
# the stack protector, fortified libc calls and format checks, and a
# position-independent executable (Debian's compilers make one by default, so
# dpkg-buildflags names PIE flags only where they are needed). The flags are
# those that dpkg-buildflags gives with every hardening feature on, so a newer
# Debian's defaults come with it; a machine without dpkg-dev gets Debian 12's.
# Debug, sanitizer and fuzz builds go without: _FORTIFY_SOURCE needs
# optimisation and gets in AddressSanitizer's way.

option(DW_HARDENING "Build optimised configurations with Debian's hardening flags" ON)
if(NOT DW_HARDENING OR DW_SANITIZE OR DW_FUZZ)
  return()
endif()

find_program(DW_DPKG_BUILDFLAGS dpkg-buildflags)

# The hardening flags among what dpkg-buildflags gives for the named variables
# with every feature on; its optimisation, debug and path-mapping flags belong
# to the build type and are left out.
function(dw_dpkg_hardening_flags out)
  string(CONCAT hardening "^(-Wformat|-Werror=format|-fstack-|-fcf-protection|-mbranch-protection=|"
                          "-[DU]_FORTIFY_SOURCE|-fPIE$|-pie$|-specs=|-Wl,-z,)")
  set(flags "")
  foreach(name IN LISTS ARGN)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${DW_DPKG_BUILDFLAGS} --get ${name}
                    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(value UNIX_COMMAND "${value}")
    list(FILTER value INCLUDE REGEX "${hardening}")
    list(APPEND flags ${value})
  endforeach()
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

if(DW_DPKG_BUILDFLAGS)
  dw_dpkg_hardening_flags(DW_HARDENING_COMPILE_FLAGS CPPFLAGS CXXFLAGS)
  dw_dpkg_hardening_flags(DW_HARDENING_LINK_FLAGS LDFLAGS)
else()
  set(DW_HARDENING_COMPILE_FLAGS -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat -Werror=format-security)
  set(DW_HARDENING_LINK_FLAGS -Wl,-z,relro -Wl,-z,now)
endif()
set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
add_compile_options("$<${optimised}:${DW_HARDENING_COMPILE_FLAGS}>")
add_link_options("$<${optimised}:${DW_HARDENING_LINK_FLAGS}>")
