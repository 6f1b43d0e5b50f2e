# Compiles one probe as a file of a layer above the providers would be compiled (the layer's
# include roots, definitions and options, in <FLAGS>/<layer>.flags), and holds the compiler
# to the fence: the probe's first line says what refuses it ("// Refused: <regex>", matched
# against the compiler's errors), and it must not compile. The probe "every-provider" is
# written here: a screen that includes every provider's header and every service named a
# seam (cmake/OneDoor.cmake), which must compile, so that a probe refused for a reason
# of its flags cannot pass for one refused by the fence.
#   cmake -DCOMPILER=<c++> -DFLAGS=<folder> -DROOT=<project> -DWORK=<folder> -DPROBE=<file|every-provider>
#         -P FenceProbe.cmake
cmake_minimum_required(VERSION 3.21)
include(${ROOT}/cmake/OneDoor.cmake)
file(MAKE_DIRECTORY "${WORK}")
if(PROBE STREQUAL "every-provider")
  set(layer screens)
  set(source "${WORK}/every-provider.cpp")
  file(GLOB headers RELATIVE "${ROOT}/src" "${ROOT}/src/providers/*.h")
  set(text "")
  foreach(header IN LISTS headers)
    string(APPEND text "#include \"${header}\"\n")
  endforeach()
  foreach(seam IN LISTS QUILLON_SEAMS_ABOVE_PROVIDERS)
    string(APPEND text "#include \"services/${seam}\"\n")
  endforeach()
  file(WRITE "${source}" "${text}\nvoid probe() {}\n")
  set(refused "")
else()
  get_filename_component(name "${PROBE}" NAME_WE)
  string(REGEX MATCH "^[a-z]+" layer "${name}")
  set(source "${PROBE}")
  file(STRINGS "${PROBE}" first LIMIT_COUNT 1)
  if(NOT first MATCHES "^// Refused: (.+)$")
    message(FATAL_ERROR "${PROBE} does not begin with \"// Refused: <what refuses it>\"")
  endif()
  set(refused "${CMAKE_MATCH_1}")
endif()
execute_process(COMMAND "${COMPILER}" @${FLAGS}/${layer}.flags -fsyntax-only -Wfatal-errors "${source}"
                RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT refused)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "A screen that goes through the providers does not compile:\n${said}")
  endif()
  return()
endif()
if(result EQUAL 0)
  message(FATAL_ERROR "${PROBE} compiled as a file of the ${layer} layer: the fence lets it through")
endif()
string(REGEX MATCHALL "[^\n]*error[^\n]*" errors "${said}")
string(REGEX MATCH "${refused}" named "${errors}")
if(NOT named)
  message(FATAL_ERROR "${PROBE} failed to compile, but not on \"${refused}\":\n${said}")
endif()
