# The web page of Play without a BBS, in ${CMAKE_BINARY_DIR}/web: its own
# index.html, and ductwright.js, one script made with esbuild from the
# page's code and Debian's xterm.js (node-xterm), with xterm.css beside it.
# Nothing is fetched: both come from Debian's packages.
find_program(DW_ESBUILD esbuild)
find_path(DW_NODE_XTERM xterm/lib/public/Terminal.js PATHS /usr/share/nodejs NO_DEFAULT_PATH)
set(DW_WEB_DIR ${CMAKE_BINARY_DIR}/web)
set(webSource ${CMAKE_SOURCE_DIR}/share/ductwright/web)

if(DW_ESBUILD AND DW_NODE_XTERM)
  set(DW_WEB_PAGE ON)
  file(GLOB_RECURSE xtermModules CONFIGURE_DEPENDS ${DW_NODE_XTERM}/xterm/lib/*.js)
  add_custom_command(OUTPUT ${DW_WEB_DIR}/ductwright.js ${DW_WEB_DIR}/xterm.css
                     COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${DW_NODE_XTERM}
                             ${DW_ESBUILD} ${webSource}/page.js --bundle --minify --format=iife
                             --target=es2017 --log-level=warning --outfile=${DW_WEB_DIR}/ductwright.js
                     COMMAND ${DW_ESBUILD} ${DW_NODE_XTERM}/xterm/lib/xterm.css --minify --log-level=warning
                             --outfile=${DW_WEB_DIR}/xterm.css
                     DEPENDS ${webSource}/page.js ${webSource}/cell_glyphs.js ${xtermModules}
                     COMMENT "Bundling the web page's terminal"
                     VERBATIM)
  configure_file(${webSource}/index.html ${DW_WEB_DIR}/index.html COPYONLY)
  add_custom_target(dw_web_page ALL DEPENDS ${DW_WEB_DIR}/ductwright.js ${DW_WEB_DIR}/xterm.css)
else()
  set(DW_WEB_PAGE OFF)
  message(STATUS "esbuild or node-xterm not found: the web page is not built")
endif()
