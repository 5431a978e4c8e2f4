# dw_gzip(FILE TARGET): builds FILE.gz beside FILE as Debian compresses
# documentation (gzip -9n: no name and no time stamp, so the bytes depend on
# the content alone), as part of the build target TARGET.
find_program(DW_GZIP gzip REQUIRED)

function(dw_gzip file target)
  add_custom_command(OUTPUT ${file}.gz
                     COMMAND ${DW_GZIP} -9nkf ${file}
                     DEPENDS ${file}
                     COMMENT "Compressing ${file}"
                     VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${file}.gz)
endfunction()
