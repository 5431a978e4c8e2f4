# The layers of src/ as libraries, each linking only the layers below it.
# A layer's headers are found through a folder of the build that holds that
# layer alone (layers/<name>/<name> links to src/<name>), so "records/x.h"
# resolves only in targets that link dw_records: an include that climbs or
# crosses a layer does not compile.

# Each layer with the layers it uses directly.
set(DW_LAYERS text platform term door records game league screens app)
set(DW_LAYER_USES_text)
set(DW_LAYER_USES_platform text)
set(DW_LAYER_USES_term platform)
set(DW_LAYER_USES_door term)
set(DW_LAYER_USES_records platform)
set(DW_LAYER_USES_game platform)
set(DW_LAYER_USES_league records)
set(DW_LAYER_USES_screens door records game league)
set(DW_LAYER_USES_app screens)

# The system's own code meets stricter warnings than the tests.
set(DW_STRICT_WARNINGS -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Wsuggest-override
    -Wmissing-declarations)

foreach(layer IN LISTS DW_LAYERS)
  set(root ${CMAKE_BINARY_DIR}/layers/${layer})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${layer} ${root}/${layer} SYMBOLIC)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${layer}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "src/app/main\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "src/platform/(posix/.*|player_store.*\\.cpp|sqlite_statement\\.cpp)$")
  add_library(dw_${layer} STATIC ${sources})
  target_include_directories(dw_${layer} PUBLIC ${root})
  target_compile_options(dw_${layer} PRIVATE ${DW_STRICT_WARNINGS})
  list(TRANSFORM DW_LAYER_USES_${layer} PREPEND dw_ OUTPUT_VARIABLE uses)
  target_link_libraries(dw_${layer} PUBLIC ${uses})
endforeach()

# Outside libraries are linked only by the code that uses them, so a layer
# that does not (the game model among them) links without them. The
# platform's players' store (SQLite, Debian: libsqlite3-dev) is a library
# of its own beside dw_platform, seeing the same headers, and so is the
# POSIX machine, which opens that store; the door links the store for the
# login mode. The login mode's telnet protocol (libtelnet-dev) and password
# hashes (libcrypt-dev) are compiled against their headers only: the login
# mode loads them when it first needs them (platform/login_libraries.h).
find_package(PkgConfig REQUIRED)
pkg_check_modules(TELNET REQUIRED libtelnet)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
function(dw_platform_part name sources)
  list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/src/platform/)
  file(GLOB part_sources CONFIGURE_DEPENDS ${sources})
  add_library(dw_${name} STATIC ${part_sources})
  target_compile_options(dw_${name} PRIVATE ${DW_STRICT_WARNINGS})
  target_link_libraries(dw_${name} PUBLIC dw_platform ${ARGN})
endfunction()
target_include_directories(dw_platform PRIVATE ${TELNET_INCLUDE_DIRS})
dw_platform_part(player_store "player_store*.cpp;sqlite_statement.cpp" PRIVATE PkgConfig::SQLITE)
dw_platform_part(posix "posix/*.cpp" PRIVATE dw_player_store)
target_include_directories(dw_posix PRIVATE ${TELNET_INCLUDE_DIRS})
target_link_libraries(dw_door PRIVATE dw_player_store)
# The league's signatures (Debian: libsodium-dev), seen by the league layer alone.
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
target_link_libraries(dw_league PRIVATE PkgConfig::SODIUM)

# The version for every layer: ductwright_version.h.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${CMAKE_BINARY_DIR}/version/ductwright_version.h @ONLY)
target_include_directories(dw_text PUBLIC ${CMAKE_BINARY_DIR}/version)

# The whole system, for the program, the tests, the fuzz targets and the benchmarks.
add_library(ductwright_core INTERFACE)
target_link_libraries(ductwright_core INTERFACE dw_app dw_posix)

# Proof that the layers hold: each probe compiles a one-line source that
# includes a header from the named layer with the include path of the
# probing layer, as its own sources get it. A climbing or sideways include
# must fail for want of the file; an include downwards must compile. The
# compiler runs on its own, apart from the build tree, which other tests use.
if(DW_TESTS)
  enable_testing()
  set(DW_LAYER_PROBES
      "game records/score_table.h fails"
      "records game/board.h fails"
      "records term/kit.h fails"
      "records door/supervisor.h fails"
      "league term/kit.h fails"
      "door screens/goodbye.h fails"
      "term door/supervisor.h fails"
      "term door/call_state.h fails"
      "term door/door_exit.h fails"
      "platform term/kit.h fails"
      "text platform/platform.h fails"
      "screens app/door.h fails"
      "game term/kit.h fails"
      "records league/league_config.h fails"
      "league screens/visit.h fails"
      "game league/league_config.h fails"
      "screens league/league_config.h compiles"
      "screens game/load.h compiles")
  # screens/ and records/ reach the kit only through the Terminal: the kit's
  # headers are on their include path (door/ uses them), so this probe reads
  # their sources instead.
  add_test(NAME LayerUse.ScreensSeeOnlyTheTerminal
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/terminal_seam_probe.sh ${PROJECT_SOURCE_DIR}/src/screens
                   ${PROJECT_SOURCE_DIR}/src/records)
  foreach(probe IN LISTS DW_LAYER_PROBES)
    separate_arguments(probe)
    list(GET probe 0 layer)
    list(GET probe 1 header)
    list(GET probe 2 expected)
    string(MAKE_C_IDENTIFIER "${layer}_${header}" name)
    set(source ${CMAKE_BINARY_DIR}/layer_probes/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
    set(includes "$<TARGET_PROPERTY:dw_${layer},INCLUDE_DIRECTORIES>")
    add_test(NAME LayerInclude.${name}
             COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only "$<$<BOOL:${includes}>:-I$<JOIN:${includes},;-I>>"
                     ${source}
             COMMAND_EXPAND_LISTS)
    if(expected STREQUAL "fails")
      set_tests_properties(LayerInclude.${name} PROPERTIES
                           PASS_REGULAR_EXPRESSION "${header}: No such file or directory|'${header}' file not found")
    endif()
  endforeach()
endif()
