# The Debian package that `cpack` makes in the build folder, as Debian ships
# one: the program stripped and in /usr/games, as a game's; Depends from
# dpkg-shlibdeps; the machine-readable copyright and the compressed changelog
# in /usr/share/doc/ductwright. The debug symbols are left out: CPack 3.25
# writes a -dbgsym package whose md5sums name its build folder's paths.
#
# The package holds the default component and its own, `debian`, which
# `cmake --install` leaves out; the program is in `program` (bin/ under the
# prefix) for `cmake --install` and in `debian` for the package.

# Debian's tools sign with DEBFULLNAME and DEBEMAIL; without them the
# project's address is the default.
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(defaultMaintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(defaultMaintainer "Ductwright developers <ductwright@fernbright.example>")
endif()
set(DW_PACKAGE_MAINTAINER "${defaultMaintainer}" CACHE STRING
    "Maintainer of the Debian package, as \"Name <address>\"")
if(NOT DW_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<> ]+@[^<> ]+>$")
  message(FATAL_ERROR "DW_PACKAGE_MAINTAINER must read \"Name <address>\": '${DW_PACKAGE_MAINTAINER}'")
endif()
set(DW_PACKAGE_RELEASE 1)

# The changelog's newest entry names the version being packaged.
set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${changelog} @ONLY)
file(STRINGS ${changelog} newestEntry LIMIT_COUNT 1)
if(NOT newestEntry MATCHES "^ductwright \\(${PROJECT_VERSION}-${DW_PACKAGE_RELEASE}\\) ")
  message(FATAL_ERROR "packaging/changelog.in needs an entry for ${PROJECT_VERSION}-${DW_PACKAGE_RELEASE} on top")
endif()
dw_gzip(${changelog} dw_changelog)

set(docdir ${CMAKE_INSTALL_DATADIR}/doc/ductwright)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${changelog}.gz DESTINATION ${docdir}
        COMPONENT debian EXCLUDE_FROM_ALL)
install(TARGETS ductwright RUNTIME DESTINATION games COMPONENT debian EXCLUDE_FROM_ALL)
dw_install_named_files(systemd-package /usr/games/ductwright /usr/share/ductwright /etc/ductwright
                       /etc/ductwright/DUCTW.CFG COMPONENT debian EXCLUDE_FROM_ALL)
# The account and the node folder, made by postinst through systemd.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/sysusers.conf DESTINATION lib/sysusers.d RENAME ductwright.conf
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/tmpfiles.conf DESTINATION lib/tmpfiles.d RENAME ductwright.conf
        COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
                                 "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
set(CPACK_PACKAGE_NAME ductwright)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${DW_PACKAGE_RELEASE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pipe-laying puzzle door for BBS software")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Ductwright is a single-player pipe puzzle that a BBS runs as a door, one caller\n at a time, from its drop file; it keeps weekly scores and writes bulletins.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DW_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The reverse proxy that puts the web port behind TLS (README).
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "nginx-light | nginx")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/conffiles
    ${CMAKE_CURRENT_LIST_DIR}/debian/postinst ${CMAKE_CURRENT_LIST_DIR}/debian/postrm)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# postinst makes the account with systemd-sysusers, as debhelper's packages
# do. The login mode loads libcrypt, libtelnet, and on the web port wslay and
# nettle, when it needs them, so dpkg-shlibdeps does not find them in the
# program; these come before what it does find.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "systemd | systemd-standalone-sysusers | systemd-sysusers, libcrypt1 (>= 1:4.1.0), libtelnet2 (>= 0.21), libwslay1 (>= 1.1.1), libnettle8 (>= 3.7)")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Refuses to make a package whose Depends would be missing.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_checks.cmake)
set(CPACK_DW_WEB_PAGE ${DW_WEB_PAGE})
include(CPack)
