# docs/usage.txt is the one text behind both `ductwright --help` and the
# SYNOPSIS and DESCRIPTION of ductwright(6): this file turns it into a C++
# header and into roff, so the two cannot drift apart.
#
# Sets DW_GENERATED_DIR (holds app/usage_text.h) and DW_MAN_PAGE (the page).

set(DW_USAGE_SOURCE ${CMAKE_CURRENT_LIST_DIR}/usage.txt)
set(DW_MAN_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/ductwright.6.in)
set(DW_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(DW_MAN_PAGE ${CMAKE_BINARY_DIR}/man/ductwright.6)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${DW_USAGE_SOURCE} ${DW_MAN_TEMPLATE} ${CMAKE_CURRENT_LIST_DIR}/usage_text.h.in)

file(READ ${DW_USAGE_SOURCE} DW_USAGE_TEXT)
if(DW_USAGE_TEXT MATCHES "\\)usage\"")
  message(FATAL_ERROR "docs/usage.txt must not contain the header's raw-string delimiter")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/usage_text.h.in ${DW_GENERATED_DIR}/app/usage_text.h @ONLY)

# Escapes one line of text for roff: backslashes, option dashes, and a leading
# dot or quote that roff would take for a request.
function(dw_roff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "--" "\\-\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# One synopsis line: the program's name in bold, the words in capitals
# (the arguments) in italics, the options in bold.
function(dw_synopsis_line line out)
  string(REGEX REPLACE "^Usage: +" "" line "${line}")
  string(STRIP "${line}" line)
  dw_roff_escape("${line}" line)
  string(REGEX REPLACE "([A-Z][A-Z]+)" "\\\\fI\\1\\\\fR" line "${line}")
  string(REGEX REPLACE "(\\\\-\\\\-[a-z-]+)" "\\\\fB\\1\\\\fR" line "${line}")
  string(REGEX REPLACE "^ductwright" "\\\\fBductwright\\\\fR" line "${line}")
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

# Turns the paragraphs of the usage text into roff: the first one (the usage
# lines) into the synopsis, an indented one into a tagged list, and any other
# into a filled paragraph.
function(dw_usage_to_roff text synopsisOut descriptionOut)
  # Lists in CMake split at semicolons and keep brackets together, so those
  # characters travel as stand-ins until the roff is whole.
  string(ASCII 1 semicolon)
  string(ASCII 2 openBracket)
  string(ASCII 3 closeBracket)
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REPLACE "[" "${openBracket}" text "${text}")
  string(REPLACE "]" "${closeBracket}" text "${text}")
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REGEX REPLACE "\n\n+" "\n\n" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  list(APPEND lines "")

  set(synopsis "")
  set(description "")
  set(paragraph "")
  set(first TRUE)
  foreach(line IN LISTS lines)
    if(NOT line STREQUAL "")
      list(APPEND paragraph "${line}")
      continue()
    endif()
    if(paragraph STREQUAL "")
      continue()
    endif()
    list(GET paragraph 0 head)
    if(first)
      foreach(usageLine IN LISTS paragraph)
        dw_synopsis_line("${usageLine}" roff)
        if(NOT synopsis STREQUAL "")
          string(APPEND synopsis ".br\n")
        endif()
        string(APPEND synopsis "${roff}\n")
      endforeach()
      set(first FALSE)
    elseif(head MATCHES "^  [^ ]")
      foreach(item IN LISTS paragraph)
        if(item MATCHES "^  ([^ ]+( [^ ]+)*)  +(.*)$")
          dw_roff_escape("${CMAKE_MATCH_1}" term)
          dw_roff_escape("${CMAKE_MATCH_3}" roff)
          string(APPEND description ".TP 14\n.B ${term}\n${roff}\n")
        elseif(item MATCHES "^    +(.*)$")
          dw_roff_escape("${CMAKE_MATCH_1}" roff)
          string(APPEND description "${roff}\n")
        else()
          message(FATAL_ERROR "docs/usage.txt: a list line needs a term, two blanks and its text: '${item}'")
        endif()
      endforeach()
    else()
      string(APPEND description ".PP\n")
      foreach(textLine IN LISTS paragraph)
        dw_roff_escape("${textLine}" roff)
        string(APPEND description "${roff}\n")
      endforeach()
    endif()
    set(paragraph "")
  endforeach()

  foreach(result synopsis description)
    string(REPLACE "${semicolon}" ";" ${result} "${${result}}")
    string(REPLACE "${openBracket}" "[" ${result} "${${result}}")
    string(REPLACE "${closeBracket}" "]" ${result} "${${result}}")
    string(REGEX REPLACE "\n$" "" ${result} "${${result}}")
  endforeach()
  set(${synopsisOut} "${synopsis}" PARENT_SCOPE)
  set(${descriptionOut} "${description}" PARENT_SCOPE)
endfunction()

dw_usage_to_roff("${DW_USAGE_TEXT}" DW_MAN_SYNOPSIS DW_MAN_DESCRIPTION)
configure_file(${DW_MAN_TEMPLATE} ${DW_MAN_PAGE} @ONLY)
