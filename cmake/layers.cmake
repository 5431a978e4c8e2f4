# The layers of src/ as libraries, each linking only the layers below it.
# A layer's headers are found through a folder of the build that holds that
# layer alone (layers/<name>/<name> links to src/<name>), so "records/x.h"
# resolves only in targets that link dw_records: an include that climbs or
# crosses a layer does not compile.

# Each layer with the layers it uses directly.
set(DW_LAYERS text platform term login door records game league screens app)
set(DW_LAYER_USES_text)
set(DW_LAYER_USES_platform text)
set(DW_LAYER_USES_term platform)
set(DW_LAYER_USES_login term)
set(DW_LAYER_USES_door term login)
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
  list(FILTER sources EXCLUDE REGEX "src/platform/posix/.*$")
  add_library(dw_${layer} STATIC ${sources})
  target_include_directories(dw_${layer} PUBLIC ${root})
  target_compile_options(dw_${layer} PRIVATE ${DW_STRICT_WARNINGS})
  list(TRANSFORM DW_LAYER_USES_${layer} PREPEND dw_ OUTPUT_VARIABLE uses)
  target_link_libraries(dw_${layer} PUBLIC ${uses})
endforeach()

# Outside libraries are linked only by the code that uses them, so a layer
# that does not (the game model among them) links without them. The login's
# players' store (SQLite, Debian: libsqlite3-dev) is private to dw_login:
# no header outside it names SQLite. The POSIX machine is a library of its
# own beside dw_platform, seeing the same headers. The login mode's telnet
# protocol (libtelnet-dev) and password hashes (libcrypt-dev) are compiled
# against their headers only: the login mode loads them when it first needs
# them (platform/login_libraries.h).
find_package(PkgConfig REQUIRED)
pkg_check_modules(TELNET REQUIRED libtelnet)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
target_include_directories(dw_platform PRIVATE ${TELNET_INCLUDE_DIRS})
file(GLOB posix_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/posix/*.cpp)
add_library(dw_posix STATIC ${posix_sources})
target_compile_options(dw_posix PRIVATE ${DW_STRICT_WARNINGS})
target_link_libraries(dw_posix PUBLIC dw_platform)
target_include_directories(dw_posix PRIVATE ${TELNET_INCLUDE_DIRS})
target_link_libraries(dw_login PRIVATE PkgConfig::SQLITE)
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
      "platform login/player_store.h fails"
      "term login/caller_login.h fails"
      "records login/player_store.h fails"
      "game login/player_store.h fails"
      "login door/supervisor.h fails"
      "login door/door_options.h fails"
      "login screens/visit.h fails"
      "door login/caller_login.h compiles"
      "screens league/league_config.h compiles"
      "screens game/load.h compiles")
  # screens/, records/ and league/ reach the kit only through the Terminal
  # and the machine only through NodeFiles: the kit's
  # headers are on their include path (door/ uses them), so this probe has
  # the compiler list every header each of their files reads, through any
  # other header, with the screens' include path.
  set(screens_includes "$<TARGET_PROPERTY:dw_screens,INCLUDE_DIRECTORIES>")
  add_test(NAME LayerUse.ScreensSeeOnlyTheTerminal
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/terminal_seam_probe.sh ${CMAKE_CXX_COMPILER}
                   "-I$<JOIN:${screens_includes},;-I>" -- ${PROJECT_SOURCE_DIR}/src/screens
                   ${PROJECT_SOURCE_DIR}/src/records ${PROJECT_SOURCE_DIR}/src/league
           COMMAND_EXPAND_LISTS)
  # door/ names none of the kit's parts: the supervisor and its helpers see
  # a SupervisedTerminal; only start-up, which opens the kit, holds it.
  file(GLOB supervision_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/door/*.h
       ${PROJECT_SOURCE_DIR}/src/door/*.cpp)
  list(FILTER supervision_files EXCLUDE REGEX "/start_up\\.(h|cpp)$")
  set(door_includes "$<TARGET_PROPERTY:dw_door,INCLUDE_DIRECTORIES>")
  add_test(NAME LayerUse.DoorSeesNoKitPart
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/kit_seam_probe.sh ${CMAKE_CXX_COMPILER}
                   "-I$<JOIN:${door_includes},;-I>" -- ${supervision_files}
           COMMAND_EXPAND_LISTS)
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
