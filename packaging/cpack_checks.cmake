# Read by cpack before it builds the package: without dpkg-shlibdeps, cpack
# would leave Depends empty rather than fail.
find_program(DW_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT DW_DPKG_SHLIBDEPS)
  message(FATAL_ERROR "cpack needs dpkg-shlibdeps (Debian package dpkg-dev) to work out the package's Depends")
endif()
