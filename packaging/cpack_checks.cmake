# Read by cpack before it builds the package: without dpkg-shlibdeps, cpack
# would leave Depends empty rather than fail.
find_program(DW_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT DW_DPKG_SHLIBDEPS)
  message(FATAL_ERROR "cpack needs dpkg-shlibdeps (Debian package dpkg-dev) to work out the package's Depends")
endif()

# Nor would a package without the web page say that it lacks one.
if(NOT CPACK_DW_WEB_PAGE)
  message(FATAL_ERROR "the package needs the web page, which the build makes with esbuild and node-xterm: install both and build again")
endif()
